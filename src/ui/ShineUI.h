#pragma once
#include "platform/scene/Behaviour.h"

class UIShineEffect;

// A shine that sweeps across a UI image for ever: each sweep runs the image's shine effect from 0 to 1
// over animationSpeed seconds and starts again from 0.
class ShineUI final : public Behaviour {
public:
    Ref<UIShineEffect> _shineEffect;  // scene setting; the one on this object when not set
    float animationSpeed = 1.0f;            // seconds per sweep
    float shineLocation = 0.0f;             // 0–1, the sweep's place, also without an effect

protected:
    void Start() override;
};
