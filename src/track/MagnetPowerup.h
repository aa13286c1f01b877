#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

// Pulls nearby pickups towards the runner while the magnet power-up lasts.
class MagnetPowerup final : public Behaviour {
public:
    std::vector<Ref<GameObject>> attracted;

    void _Update();
};
