#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

// The magnet's attraction volume, round the runner while the magnet lasts. Yarn (layer 12), gems and
// super ropes that enter it are detached into the world and pulled each frame a fraction
// clamp(13 × frame time, 0, 1) of the way to `attractionPoint`, until the runner collects them. It pulls
// only once it holds two or more. The volume has a kinematic body of its own, so the runner does not
// collect what merely enters it. GlobalUpdateManager calls _Update every frame.
class MagnetPowerup final : public Behaviour {
public:
    static constexpr int kYarnLayer = 12;
    static constexpr float kPull = 13.0f;  // per second
    static constexpr size_t kReserved = 64; // held objects before the list grows

    std::vector<Ref<GameObject>> attractedObjects;  // pulled along, in the order they entered
    Ref<GameObject> attractionPoint;

    void _Update();

protected:
    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
};
