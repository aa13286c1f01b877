/*
 * Decides what a hazard does to one region of a body and carries it out. OnTriggerEnter filters by
 * tag, fever and shield, then either knocks the hazard away or starts a tear through Dismount or
 * KillAll. Both walk the tiers with TearTier, which hands live parts to TearPart. One Tear object
 * travels through the whole hit, so decay delays chain across groups and tiers and the player's
 * runner pays only once.
 */
#include "HealthListner.h"
#include "StringPart.h"
#include "flow/LevelData.h"
#include "flow/Presentation.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "services/Ads_Manager.h"
#include <algorithm>

void HealthListner::Start() {
    if (Collider* c = GetComponent<Collider>()) c->isTrigger = true;
}

void HealthListner::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    const bool obstacle = other->CompareTag("Obstacle");
    const bool deadly = other->CompareTag("DeadlyObs");
    if (!obstacle && !deadly) return;
    // Fever knocks hazards away from every body, the opponent's included.
    if (BodyOwner::isFever) {
        KnockAway(other->gameObject());
        return;
    }
    // Comes after the fever test, so a runner with both fever and shield still knocks the hazard
    // away.
    if (!isAI && myCharacter && myCharacter->isInvincible) return;
    if (!isAI) {
        const ObstacleData* data = other->gameObject().GetComponent<ObstacleData>();
        Presentation::Get().PlaySound(data != nullptr && data->hitSound != nullptr ? data->hitSound : "game_electro");
    }
    // The cut is where the hazard's volume comes nearest this listener's.
    Tear tear;
    // One point serves the whole hit, so the cuts of all parts torn by it show at the same place.
    tear.cutPoint = other->ClosestPoint(transform().position());
    if (obstacle) {
        Dismount(tear);
    } else {
        KillAll(tear);
    }
}

void HealthListner::KnockAway(GameObject& hazard) {
    // In variant 2 an invincible runner throws hazards and a fevered one breaks them. A listener without
    // a runner (an opponent's) counts as not invincible.
    const bool invincible = myCharacter && myCharacter->isInvincible;
    KnockHazard(hazard, Ads_Manager::VariantOn(2) && !invincible);
}

void HealthListner::KnockHazard(GameObject& hazard, bool breaks) {
    Presentation& presentation = Presentation::Get();
    // The hazard's data is on the touched collider's own object.
    if (ObstacleData* data = hazard.GetComponent<ObstacleData>()) {
        if (breaks) {
            presentation.CreateBrokenObstacle(*data);
        } else {
            presentation.ThrowObject(*data);
        }
    }
    // Outside the test above, so a hazard without ObstacleData still vibrates.
    presentation.Impact(HapticType::Heavy);
}

void HealthListner::DismountMyPart() {
    Tear tear;
    tear.cutPoint = transform().position();
    Dismount(tear);
}

void HealthListner::KillAllMyParts() {
    Tear tear;
    tear.cutPoint = transform().position();
    KillAll(tear);
}

void HealthListner::Dismount(Tear& tear) {
    TearTier(myPartsGroups, tear);
    // Only a player's tear sets hit, so an opponent's falls through to the later tiers in the same
    // call.
    if (tear.hit) return;
    TearTier(secondHitPartsGroups, tear);
    if (tear.hit) return;
    // Parts torn a moment ago in the earlier tiers already count as dead here, because TearPart
    // marks them at once rather than when their decay ends.
    if (!DependencyAllows()) return;
    TearTier(finalHitPartsGroups, tear);
}

void HealthListner::KillAll(Tear& tear) {
    TearTier(myPartsGroups, tear);
    TearTier(secondHitPartsGroups, tear);
    TearTier(finalHitPartsGroups, tear);
}

bool HealthListner::DependencyAllows() const {
    if (!hasDependency) return true;
    // Missing parts count as dead, and an empty group lets the tear through.
    return std::all_of(dependencyGroup.begin(), dependencyGroup.end(),
                       [](const Ref<StringPart>& p) { return !p || p->isDead; });
}

void HealthListner::TearTier(const std::vector<PartsGroup>& tier, Tear& tear) {
    for (const PartsGroup& group : tier) {
        for (const Ref<StringPart>& p : group.myParts) {
            StringPart* part = p.get();
            // The dead test also keeps a part listed in more than one group or tier from being
            // torn twice.
            if (part != nullptr && !part->isDead) TearPart(*part, tear);
        }
    }
}

void HealthListner::TearPart(StringPart& part, Tear& tear) {
    Presentation& presentation = Presentation::Get();
    // For the player the growth loss and vibration come with the first part only; for the opponent
    // hit stays false, so three torn parts cost it three losses.
    if (!tear.hit) {
        if (isAI) {
            // The opponent loses growth for every part torn.
            if (myCharacterAI) myCharacterAI->DecressScale();
        } else {
            if (myCharacter) myCharacter->DecressScale();
            presentation.Impact(HapticType::Heavy);
            tear.hit = true;
        }
    }
    part.isDead = true;
    part.killed = true;
    if (!isAI) {
        presentation.CreateCollectedWrongFX(part.transform().position(), Colors::Blue, kBurstParticles, 1.0f);
        presentation.ShowCut(tear.cutPoint, part.myRenderer.get());
    }
    // A part of length 4 with fillMultiplier 0.5 decays in 4 × 0.125 × 0.5 = 0.25 s; one of length
    // 20 at 1 would need 2.5 s and is held to 2.
    const float decay = std::clamp(part.GetPartLenght() * kDecayPerLength * part.fillMultiplier, 0.0f, kMaxDecay);
    part.ScheduleDecay(tear.delay, decay);
    // Added after scheduling, so the first part starts at once and the next waits for this one's
    // planned end. With decays of 0.5 s and 0.25 s, the third part starts at 0.75 s.
    tear.delay += decay;
}
