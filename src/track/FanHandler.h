#pragma once
#include "platform/scene/Behaviour.h"

// A fan that spins about its own forward axis: 10 × speed degrees per second of scaled time.
class FanHandler final : public Behaviour {
public:
    float speed = 1.0f;  // spin factor; negative spins the other way

protected:
    void Update() override;
};
