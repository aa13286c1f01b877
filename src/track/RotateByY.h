#pragma once
#include "platform/scene/Behaviour.h"

// Turns its object about its own forward (z) axis, whatever the name says: `speed` degrees per second
// of scaled time.
class RotateByY final : public Behaviour {
public:
    float speed = -60.0f;

protected:
    void Update() override;
};
