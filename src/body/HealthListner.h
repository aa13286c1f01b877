#pragma once
#include "BodyOwner.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <vector>

class StringPart;

// A trigger volume on one region of a runner's body (the player's or the race opponent's) that decides
// what a hazard tears. It holds three tiers of parts:
//   "Obstacle"  tears the first tier that still has a live part; the final tier only once every part of
//               dependencyGroup is dead (the opponent tears every tier it may reach in one hit);
//   "DeadlyObs" tears every live part of all three tiers at once.
// During fever a hazard is knocked away instead (also by the opponent's listeners); while the player's
// runner is invincible its own listeners ignore hazards.
//
// A tear marks each live part dead at once and unravels the parts one after another like a pulled
// thread: each part's fillMultiplier falls linearly to 0 over length × 0.125 × its health seconds (at
// most 2 s), starting when the previous part's planned decay ends. The starts wait in unscaled time; all
// of it carries the part's myListnerID, so healing cancels a pending start as well as a running decay.
class HealthListner final : public Behaviour {
public:
    struct PartsGroup {
        std::vector<Ref<StringPart>> myParts;
    };

    static constexpr float kDecayPerLength = 0.125f;  // s of decay per world unit of string at full health
    static constexpr float kMaxDecay = 2.0f;          // s
    static constexpr int kBurstParticles = 7;

    std::vector<PartsGroup> myPartsGroups;         // first tier
    std::vector<PartsGroup> secondHitPartsGroups;  // second tier
    std::vector<PartsGroup> finalHitPartsGroups;   // final tier
    Ref<BodyOwner> myCharacter;                    // the player's runner
    Ref<BodyOwner> myCharacterAI;                  // the race opponent, on an opponent's listener
    std::vector<Ref<StringPart>> dependencyGroup;  // all dead before "Obstacle" reaches the final tier
    bool isAI = false;
    bool hasDependency = false;

    // The "Obstacle" tear.
    void DismountMyPart();
    // The "DeadlyObs" tear.
    void KillAllMyParts();
    // A knock of a fevered or shielded body: the hazard (the touched collider's object, which carries its
    // ObstacleData) is broken into particles or thrown off the track, and the phone vibrates heavily.
    static void KnockHazard(GameObject& hazard, bool breaks);

protected:
    void Start() override;  // makes the listener's own collider a trigger volume
    void OnTriggerEnter(Collider* other) override;

private:
    // One call's tear: the delay before the next part starts, and whether the player's runner has
    // already paid the hit's growth and vibration.
    struct Tear {
        float delay = 0.0f;
        bool hit = false;
        Vector3 cutPoint;  // where the hazard met the body, for the cut's sparks
    };
    void KnockAway(GameObject& hazard);
    void Dismount(Tear& tear);
    void KillAll(Tear& tear);
    void TearTier(const std::vector<PartsGroup>& tier, Tear& tear);
    void TearPart(StringPart& part, Tear& tear);
    bool DependencyAllows() const;
};
