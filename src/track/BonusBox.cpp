/*
 * Writes the reward label once at the start, and on opening starts the animation with a haptic
 * impact.
 */
#include "BonusBox.h"
#include "flow/Presentation.h"
#include "platform/math/Format.h"

void BonusBox::Start() {
    if (!isFinalChest) labelText = Format::Sub("+{0} <sprite=0>", myReward);
}

void BonusBox::OpenBox() {
    if (myAnimator) myAnimator->SetEnabled(true);
    Presentation::Get().Impact(HapticType::Heavy);
}
