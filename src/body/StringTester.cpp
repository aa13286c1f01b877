/*
 * Passes fill to the part each frame; without a part, nothing happens.
 */
#include "StringTester.h"
#include "StringPart.h"

void StringTester::Update() {
    if (part) part->FillAmount(fill);
}
