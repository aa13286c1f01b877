#pragma once
#include "platform/scene/Behaviour.h"

// The shield's bubble round the runner. Hazards tagged "Obstacle" or "DeadlyObs" that enter it are
// knocked away (FXManager's throw) before they reach the body. The bubble has a kinematic body of its
// own, so its contacts are its own and not the runner's.
class ShieldPowerup final : public Behaviour {
public:
    static constexpr float kTurnDegrees = 359.0f;
    static constexpr float kTurnSeconds = 2.0f;

    bool shouldRotate = false;  // turn about the local up axis, 359° every 2 s, for ever

protected:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
};
