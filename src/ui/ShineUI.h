#pragma once
#include "platform/scene/Behaviour.h"

// A shine that sweeps across a UI image for ever. The sweep's place (0–1) is what the image's shine
// effect draws; it lives here until the effect has a component of its own.
class ShineUI final : public Behaviour {
public:
    float animationSpeed = 1.0f;  // seconds per sweep
    float shineLocation = 0.0f;   // 0–1

protected:
    void Start() override;
};
