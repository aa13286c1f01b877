#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

// One link of an elastic chain (ElasticEffect). It tips against its own movement, in proportion to how
// far it moved since the last call, and springs back toward its rest rotation; links further down the
// chain spring back faster. It has no hooks of its own: its effect moves it after each frame's updates.
class ElasticSegment final : public Behaviour {
public:
    int index = 0;             // its place among the effect's transforms (the effect's own object is 0)
    Vector3 earlierPosition;   // world position after the last Movement
    Quaternion defaultRotation;  // the rest local rotation

    // Records the index, the world position and the local rotation it rests at.
    void Initialization(int segmentIndex);
    // One frame: tip by `elasticity` degrees per local unit moved in x and z, then blend toward rest by
    // (1 − slackness) × frame time × index × 4. `rootEuler` (the root's rotation) is not used.
    void Movement(const Vector3& rootEuler, float elasticity, float slackness, bool bendFirstChildOnly,
                  bool inverted);
};
