#pragma once
#include "platform/scene/Behaviour.h"

// A static sweater obstacle: only its uniform scale is set, once, on start. Its cutting collider does
// the rest; it reacts to no contact itself.
class SweaterHandler final : public Behaviour {
public:
    float size = 1.0f;  // uniform scale

protected:
    void Start() override;
};
