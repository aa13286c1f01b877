#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <vector>

// Pieces that fly to the runner and vanish there: the gems of a gem blast drawn into the player. When
// the object first becomes active it finds the runner and sends every node to where the runner is then.
class CollectedFX final : public Behaviour {
public:
    std::vector<Transform*> nodes;  // scene setting: the flying pieces (children of this object)
    static constexpr float kSpeed = 10.0f;  // world units per second, in a straight line

    // Every node moves to `target` at kSpeed (linear) and is destroyed on arrival.
    void CollectMe(const Vector3& target);

protected:
    void Start() override;
};
