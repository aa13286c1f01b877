#pragma once
#include "platform/scene/Behaviour.h"

// A tuft of grass that rights itself: when it first becomes active its rigid body's centre of mass is
// lowered to (0, −0.5, 0), below its root, so a knocked tuft rocks back upright.
class Grass final : public Behaviour {
public:
    static constexpr float kCentreHeight = -0.5f;

protected:
    void Start() override;
};
