#include "BonusBox.h"
#include "body/BodyHooks.h"
#include "platform/math/Format.h"

void BonusBox::Start() {
    if (!isFinalChest) labelText = Format::Sub("+{0} <sprite=0>", myReward);
}

void BonusBox::OpenBox() {
    if (myAnimator) myAnimator->SetEnabled(true);
    // Through the body's vibration hook, which the haptics take over when they wake.
    if (const auto& heavy = BodyHooks::Get().heavyImpact) heavy();
}
