#pragma once
#include "BodyOwner.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <vector>

// The motorcycle's trigger volume. A hazard tears the bike's string groups one group per hit, in
// order: every live part of the first group that has one is marked dead and unravels over 0.6 s, the
// part at position j of the group (dead ones counted) 0.6 × j s after the hit. A hit that reaches the
// fifth group or a later one throws the rider off. During fever or invincibility hazards are knocked
// away instead.
//
// Each torn part shows its cut, as a torn part of the rider does (sparks, a flash, the camera's shake).
//
// isDestroying locks the listener for 0.2 s of unscaled time after each hit it processes, so a hazard
// whose colliders touch the bike several times in a row counts once.
class BikeHealthListner final : public Behaviour {
public:
    static constexpr float kPartDecay = 0.6f;   // s per part, and the stagger between parts
    static constexpr float kLockTime = 0.2f;    // s, unscaled
    static constexpr int kThrowOffGroup = 4;    // tearing this group index or a later one ends the ride

    std::vector<BodyOwner::PartsGroup> motocycleGroups;  // scene: the bike's groups in tearing order
    Ref<BodyOwner> myCharacter;                          // scene: the rider
    bool isDestroying = false;                                 // a hit is being processed

protected:
    void OnTriggerEnter(Collider* other) override;

private:
    void DestroyPart(const Vector3& cutPoint);  // cutPoint: where the hazard met the bike, for the cut's sparks
};
