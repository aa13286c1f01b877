/*
 * Adds this object's transform to the shared GemSpinner once, from Start.
 */
#include "SpinningGem.h"
#include "track/GemSpinner.h"

void SpinningGem::Start() {
    if (GemSpinner::agent != nullptr) GemSpinner::agent->AddGem(&transform());
}
