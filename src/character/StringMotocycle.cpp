#include "StringMotocycle.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

void StringMotocycle::Awake() { DisableAllParts(); }

void StringMotocycle::_Update() {
    // The dispatcher calls this every frame; the drawing is refreshed at the bike's own rate.
    if (lastUpdate < Time::unscaledTime()) {
        UpdateParts();
        lastUpdate += updateRate;
    }
}

void StringMotocycle::UpdateParts() {
    for (const StringCharacter::PartsGroup& group : stringPart) {
        for (const Ref<StringPart>& p : group.groupParts) {
            if (StringPart* part = p.get()) part->FillAmount(part->fillMultiplier);
        }
    }
}

void StringMotocycle::DisableAllParts() {
    // A full part set straight to 0 would stay drawn: each goes through its partial state first.
    for (const StringCharacter::PartsGroup& group : stringPart) {
        for (const Ref<StringPart>& p : group.groupParts) {
            StringPart* part = p.get();
            if (part == nullptr) continue;
            part->FillAmount(kHiddenFill);
            part->SetEmitting(false);
            if (StringEmitter* emitter = part->stringEmitter.get()) emitter->DisableRope();
            part->fillMultiplier = 0.0f;
            part->FillAmount(0.0f);
            part->SetEmitting(false);
            if (StringEmitter* emitter = part->stringEmitter.get()) emitter->DisableRope();
        }
    }
    UpdateParts();
}

void StringMotocycle::ChargeAllParts() {
    for (size_t g = 0; g < stringPart.size(); ++g) {
        for (const Ref<StringPart>& p : stringPart[g].groupParts) {
            StringPart* part = p.get();
            if (part == nullptr || !part->isDead) continue;
            if (g == 0) SetWheels(true);
            part->ForceRestore();
        }
    }
}

bool StringMotocycle::ChargeMotocycleParts() {
    for (size_t g = 0; g < stringPart.size(); ++g) {
        bool damaged = false;
        for (const Ref<StringPart>& p : stringPart[g].groupParts) {
            StringPart* part = p.get();
            if (part == nullptr || !part->NeedsHeal()) continue;
            damaged = true;
            if (g == 0) {
                // The wheels rest while their string grows back, then take the road again.
                SetWheels(false);
                Tweens::DelayedCall(kWheelsOffTime, [this] { SetWheels(true); }, true).SetLink(gameObject().handle());
            }
            part->StopHealthDecrease(true, kHealDuration);
        }
        if (damaged) break;
    }
    return true;
}

float StringMotocycle::myHealth() const {
    float sum = 0.0f;
    for (const StringCharacter::PartsGroup& group : stringPart) {
        for (const Ref<StringPart>& p : group.groupParts) {
            if (const StringPart* part = p.get()) sum += part->fillMultiplier;
        }
    }
    return sum * kHealthPerPart;
}

void StringMotocycle::UpdateStringThickness() {
    const StringCharacter* rider = myCharacter.get();
    const float grow = (rider != nullptr ? rider->transform().localScale().x : 0.0f) + 1.0f;
    // A fully grown rider's yarn pickups ask for the thickness the bike already has: each would rebuild
    // all sixteen tubes in one frame for nothing.
    if (grow == _thicknessGrowth) return;
    _thicknessGrowth = grow;
    size_t k = 0;
    for (const StringCharacter::PartsGroup& group : stringPart) {
        for (const Ref<StringPart>& p : group.groupParts) {
            StringPart* part = p.get();
            if (part != nullptr && k < originalThikness.size()) part->SetStringTickness(originalThikness[k] * grow, false);
            ++k;
        }
    }
}

void StringMotocycle::SetWheels(bool enabled) {
    if (Collider* a = wheelColliderA.get()) a->SetEnabled(enabled);
    if (Collider* b = wheelColliderB.get()) b->SetEnabled(enabled);
}
