#pragma once
#include "PowerUps.h"
#include "platform/scene/Behaviour.h"

// Marks a power-up pickup and names its kind. The pickup's trigger is tagged "Powerup"; the runner's
// PowerUpsController does the rest.
class PowerUp final : public Behaviour {
public:
    PowerUps type = PowerUps::Fever;
};
