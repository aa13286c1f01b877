#pragma once
#include "platform/scene/Behaviour.h"

class Rigidbody;

// A test controller for trying physics props by hand, not part of the runner: each frame it turns the
// rigid body on its own object with the arrow keys ("Horizontal" about x, "Vertical" about z).
class PlayerController final : public Behaviour {
public:
    float Speed = 10.0f;  // torque per second of a held key, in newton-metres

protected:
    void Awake() override;
    void Update() override;  // adds (h × Speed × Δt, 0, v × Speed × Δt); nothing without a rigid body

private:
    Rigidbody* _body = nullptr;
};
