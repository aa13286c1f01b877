#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class WorldText;

// Shows its bonus box's reward ("+{0} <sprite=0>": the gems and the gem) on the world text over the box
// when the box first becomes active, so level boxes show their reward without the label knowing the
// level. A final chest shows none: its label is hidden.
class BonusBoxLabel final : public Behaviour {
public:
    Ref<WorldText> label;  // scene setting: the text over the box

protected:
    void Start() override;
};
