#pragma once
#include "platform/anim/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <string>

// A reward box at the end of a level. The runner opens it when it hits the box in the final run or
// crosses the race finish that holds it; the level's win pays `myReward` gems.
class BonusBox final : public Behaviour {
public:
    Ref<Animator> myAnimator;   // or empty; it plays the opening once enabled
    int myReward = 0;           // gems the box gives
    bool isFinalChest = false;  // shows no reward label: `labelText` keeps what the scene gave it

    // The text of the reward label among the box's children, as the window draws it. Set to
    // "+{0} <sprite=0>" with myReward for {0} when the box first becomes active (sprite 0 of the
    // labels' sprite sheet is the gem).
    std::string labelText;

    // Enables the animator, if any, and plays a heavy haptic impact. The box stays open.
    void OpenBox();

protected:
    void Start() override;
};
