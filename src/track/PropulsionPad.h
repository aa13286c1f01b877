#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"

// A pad that throws the runner onto the next road piece ahead. When it first becomes active it sinks
// its parent to the road (y −0.47) and moves its landing point to the middle of the next Road, half a
// unit past that road's near edge; with no road ahead the landing point stays where the scene put it.
// It can lay objects (gems) along the middle third of the flight, once.
class PropulsionPad final : public Behaviour {
public:
    static constexpr float kPadHeight = -0.47f;   // world y of the pad's parent
    static constexpr float kLandingInset = 0.5f;  // units past the road's near edge
    static constexpr float kTrailLift = 3.0f;     // units the laid objects float above the flight

    Ref<GameObject> targetPosition;  // the landing point
    Template trajectoryObject;       // what is laid along the flight
    bool created = false;            // the objects have been laid

    // Lays copies of trajectoryObject along the flight from playerPosition to the landing point in
    // reachTime seconds: points n/3 … n − n/3 − 1 of its n samples, 3 units up and shifted sideways by
    // one random offset in [−1, 1]. Only the first call lays anything.
    void CreateGems(float reachTime, const Vector3& playerPosition);

protected:
    void Start() override;
};
