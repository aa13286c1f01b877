/*
 * Start applies the gate's colour through UpdateColor, which leaves the material alone for an
 * out-of-range colour.
 */
#include "ColorChanger.h"

void ColorChanger::Start() { UpdateColor(); }

void ColorChanger::UpdateColor() {
    const size_t index = static_cast<size_t>(myColor);
    if (!gateRenderer || index >= gateMaterials.size()) return;
    gateRenderer->SetSharedMaterial(gateMaterials[index]);
}
