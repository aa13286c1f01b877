/*
 * Bounds the player's steering percent and turns it into the runners' scale. Load and Step both go
 * through Apply, so the two values stay in agreement.
 */
#include "SteeringSetting.h"
#include "character/StringCharacter.h"
#include "flow/SaveKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TextLabel.h"
#include <string>

void SteeringSetting::Load(int defaultPercent) {
    Apply(PlayerPrefs::HasKey(SaveKeys::STEER_SENSITIVITY) ? PlayerPrefs::GetInt(SaveKeys::STEER_SENSITIVITY, defaultPercent)
                                                            : defaultPercent);
}

int SteeringSetting::Percent() { return _percent; }

void SteeringSetting::Apply(int percent) {
    // With the range of 50 to 200, a saved 230 becomes 200 and a scale of 2.0.
    _percent = percent < SaveKeys::kMinSteering ? SaveKeys::kMinSteering
                                                : (percent > SaveKeys::kMaxSteering ? SaveKeys::kMaxSteering : percent);
    StringCharacter::steeringScale = static_cast<float>(_percent) / 100.0f;
}

void SteeringSetting::Step(int direction) {
    Apply(_percent + (direction < 0 ? -kStep : kStep));
    // Apply runs first, so the value saved here is already bounded.
    PlayerPrefs::SetInt(SaveKeys::STEER_SENSITIVITY, _percent);
    Show();
}

void SteeringSetting::Show() const {
    if (valueText != nullptr) valueText->text = "STEERING " + std::to_string(_percent) + "%";
}
