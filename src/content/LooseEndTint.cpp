/*
 * Copies the part's current yarn colour onto the material in LateUpdate, doing nothing until both
 * are set.
 */
#include "LooseEndTint.h"
#include "body/StringPart.h"
#include "platform/render/Material.h"

void LooseEndTint::LateUpdate() {
    if (part && material) material->SetColor(part->GetColorAtCurrenHealth());
}
