/*
 * The renderer's flag is the working state: Toggle flips it first, then saves it and redraws the
 * label from it.
 */
#include "ColorCueSetting.h"
#include "flow/SaveKeys.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TextLabel.h"

// Any stored value other than 1 reads as off.
void ColorCueSetting::Load() { RenderSettings::colorCues = PlayerPrefs::GetInt(SaveKeys::COLOR_CUES, 0) == 1; }

void ColorCueSetting::Toggle() {
    RenderSettings::colorCues = !RenderSettings::colorCues;
    PlayerPrefs::SetInt(SaveKeys::COLOR_CUES, RenderSettings::colorCues ? 1 : 0);
    Show();
}

void ColorCueSetting::Show() const {
    if (valueText != nullptr) valueText->text = RenderSettings::colorCues ? "PATTERNS ON" : "PATTERNS OFF";
}
