#pragma once
#include "platform/scene/Behaviour.h"

// Floats its object up and down and turns it about its up axis, as pickups do: the local height swings
// `height` units about where it started, once every `period` seconds of scaled time.
class PickupBob final : public Behaviour {
public:
    float degreesPerSecond = 120.0f;
    float height = 0.15f;
    float period = 1.6f;

protected:
    void Start() override;
    void Update() override;

private:
    float _baseY = 0.0f;
    float _phase = 0.0f;  // s
};
