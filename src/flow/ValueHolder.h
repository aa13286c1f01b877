#pragma once
#include "platform/scene/Behaviour.h"

// A number attached to a scene object for scene tools; no game code reads it.
class ValueHolder final : public Behaviour {
public:
    float amount = 0.0f;
};
