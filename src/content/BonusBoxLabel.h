#pragma once
#include "platform/scene/Behaviour.h"

// Puts its bonus box's reward label ("+{0} <sprite=0>") over the box through the scene's WorldLabels
// when the box first becomes active, so level boxes show their reward without the labels knowing the
// level. A final chest, or a scene without world labels, shows none.
class BonusBoxLabel final : public Behaviour {
public:
    float height = 2.0f;  // world units above the box's origin

protected:
    void Start() override;
};
