/*
 * Puts fog, ambient light and sky colours back to their starting values, which are copied from the
 * static settings into one constant at start-up. Reset also clears the occlusion focus and turns
 * the ground off, writing those two values out itself.
 */
#include "RenderSettings.h"

namespace {
// The declared defaults, captured before anything can change them (the statics are constant-initialised).
struct Snapshot {
    bool fog;
    FogMode fogMode;
    Color fogColor;
    float fogStartDistance, fogEndDistance, fogDensity;
    Color ambientLight, skyTopColor, skyHorizonColor, skyBottomColor;
};
// Values match Snapshot's fields by position, so both lists must keep the same order; two swapped
// floats would still compile.
const Snapshot kDefaults{RenderSettings::fog,           RenderSettings::fogMode,        RenderSettings::fogColor,
                         RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity,
                         RenderSettings::ambientLight,  RenderSettings::skyTopColor,    RenderSettings::skyHorizonColor,
                         RenderSettings::skyBottomColor};
}  // namespace

void RenderSettings::Reset() {
    fog = kDefaults.fog;
    fogMode = kDefaults.fogMode;
    fogColor = kDefaults.fogColor;
    fogStartDistance = kDefaults.fogStartDistance;
    fogEndDistance = kDefaults.fogEndDistance;
    fogDensity = kDefaults.fogDensity;
    ambientLight = kDefaults.ambientLight;
    skyTopColor = kDefaults.skyTopColor;
    skyHorizonColor = kDefaults.skyHorizonColor;
    skyBottomColor = kDefaults.skyBottomColor;
    occlusionFocus = nullptr;
    ground = false;
}
