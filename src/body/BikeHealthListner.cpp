#include "BikeHealthListner.h"
#include "BodyHooks.h"
#include "StringPart.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "services/Ads_Manager.h"

void BikeHealthListner::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !(other->CompareTag("Obstacle") || other->CompareTag("DeadlyObs"))) return;
    const bool invincible = myCharacter && myCharacter->isInvincible;
    if (!StringCharacter::isFever && !invincible) {
        DestroyPart();
        return;
    }
    BodyHooks& hooks = BodyHooks::Get();
    if (Ads_Manager::VariantOn(2)) {
        if (hooks.createBrokenObstacle) hooks.createBrokenObstacle(other->gameObject());
    } else if (hooks.throwObject) {
        hooks.throwObject(other->gameObject());
    }
    if (hooks.heavyImpact) hooks.heavyImpact();
}

void BikeHealthListner::DestroyPart() {
    if (isDestroying) return;
    BodyHooks& hooks = BodyHooks::Get();
    for (size_t i = 0; i < motocycleGroups.size(); ++i) {
        float delay = 0.0f;
        bool torn = false;
        for (const Ref<StringPart>& p : motocycleGroups[i].groupParts) {
            StringPart* part = p.get();
            if (part != nullptr && !part->isDead) {
                part->isDead = true;
                part->killed = true;
                part->ScheduleDecay(delay, kPartDecay);
                torn = true;
            }
            delay += kPartDecay;
        }
        if (torn) {
            if (myCharacter) {
                if (static_cast<int>(i) >= kThrowOffGroup && hooks.getRidOfBike) hooks.getRidOfBike(*myCharacter, true);
                if (hooks.decressScale) hooks.decressScale(*myCharacter);
            }
            break;
        }
    }
    // One release of the lock per hit, also for a bike without groups (which would otherwise stay
    // locked for good).
    isDestroying = true;
    Tweens::DelayedCall(kLockTime, [this] { isDestroying = false; }, true).SetLink(gameObject().handle());
}
