#pragma once
#include "platform/scene/Behaviour.h"

// Starts its object's animator late: off when the object wakes, on again `delay` seconds of game time later.
class AnimationDelay final : public Behaviour {
public:
    float delay = 0.0f;  // seconds

    // Length in seconds of the animator's first clip (0 without an animator).
    float ClipLenght() const;

protected:
    void Start() override;
};
