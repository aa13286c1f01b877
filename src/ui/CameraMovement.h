#pragma once
#include "platform/scene/Behaviour.h"

// Follows the runner; driven in the physics step by GlobalUpdateManager.
class CameraMovement final : public Behaviour {
public:
    void _FixedUpdate();
};
