#pragma once
#include "flow/Colors.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <memory>
#include <vector>

class Material;
class Rigidbody;

// A wall of bricks that bursts when the runner runs into it low: every brick becomes a dynamic body and
// flies off backwards along its own forward axis, the nearer ones harder. It bursts once: its trigger
// is switched off by the first contact that counts. Its trigger volume is the one the runner's own
// contact knows as "BrickWall" (the growth it costs), on the same object.
class BrickCluster final : public Behaviour {
public:
    static constexpr float kImpulse = 1.4f;       // impulse × 1 / distance to the brick
    static constexpr float kLowestPart = 0.5f;    // a runner collider counts up to this local height
    static constexpr float kNearest = 0.35f;      // distances below this count as this (no infinite kick)
    static constexpr float kBrickLifetime = 4.0f; // s after the burst before the bricks leave the scene

    std::vector<std::shared_ptr<Material>> colorMaterials;  // scene: by Colors
    std::vector<Ref<Rigidbody>> bodies;                     // scene: the bricks, kinematic until the burst
    Colors myColor = Colors::Blue;

    // Every brick takes the material of myColor.
    void UpdateColors();
    bool burst() const { return _burst; }

protected:
    void OnTriggerEnter(Collider* other) override;

private:
    bool _burst = false;
};
