#pragma once
#include "platform/scene/Behaviour.h"

// The motorcycle made of string (A/B group B only). Refreshes its parts at its own rate.
class StringMotocycle final : public Behaviour {
public:
    void _Update();
};
