#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

// Turns `pivot` about its own up axis: 359 × rotationSpeed degrees per second of scaled time.
class RoundSpiral final : public Behaviour {
public:
    float rotationSpeed = 0.25f;
    Ref<GameObject> pivot;  // the object that turns

protected:
    void Update() override;
};
