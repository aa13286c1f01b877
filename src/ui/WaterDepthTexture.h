#pragma once
#include "platform/scene/Behaviour.h"

// On a camera: makes it render a depth texture, which the water surface's shader reads for its shore
// foam and depth tint. A camera that already renders one is left as it is.
class WaterDepthTexture final : public Behaviour {
protected:
    void Awake() override;
};
