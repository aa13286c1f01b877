/*
 * Turns a hazard's touch on the motorcycle into one torn group of strings, or into a knock while
 * fever or the rider's shield is on. The trigger handler sorts the touch, and DestroyPart walks
 * the groups in order, marks parts dead, schedules their decay and charges the rider. The
 * isDestroying flag, shared with a delayed call, drops hits that follow too closely.
 */
#include "BikeHealthListner.h"
#include "HealthListner.h"
#include "StringPart.h"
#include "flow/Presentation.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "services/Ads_Manager.h"

void BikeHealthListner::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !(other->CompareTag("Obstacle") || other->CompareTag("DeadlyObs"))) return;
    const bool invincible = myCharacter && myCharacter->isInvincible;
    if (!BodyOwner::isFever && !invincible) {
        DestroyPart(other->ClosestPoint(transform().position()));
        return;
    }
    HealthListner::KnockHazard(other->gameObject(), Ads_Manager::VariantOn(2));
}

void BikeHealthListner::DestroyPart(const Vector3& cutPoint) {
    if (isDestroying) return;
    for (size_t i = 0; i < motocycleGroups.size(); ++i) {
        float delay = 0.0f;
        bool torn = false;
        for (const Ref<StringPart>& p : motocycleGroups[i].groupParts) {
            StringPart* part = p.get();
            if (part != nullptr && !part->isDead) {
                part->isDead = true;
                part->killed = true;
                part->ScheduleDecay(delay, kPartDecay);
                Presentation::Get().ShowCut(cutPoint, part->myRenderer.get());
                torn = true;
            }
            delay += kPartDecay;
        }
        if (torn) {
            if (BodyOwner* rider = myCharacter.get()) {
                if (static_cast<int>(i) >= kThrowOffGroup) rider->GetRidOfBike(true);
                rider->DecressScale();
            }
            break;
        }
    }
    // One release of the lock per hit, also for a bike without groups (which would otherwise stay
    // locked for good).
    isDestroying = true;
    // The callback writes through this, so the call is linked to the bike's object and does not
    // outlive it.
    Tweens::DelayedCall(kLockTime, [this] { isDestroying = false; }, true).SetLink(gameObject().handle());
}
