/*
 * Runs the timed effects a runner gets from touching a power-up. A trigger hit goes through PickUp
 * to an Activate method, which switches the effect on and gives ScheduleEnd a delay and a function
 * that ends it. The timers in _ends also record which kinds are on, and _endCalls holds the
 * functions RunEnd calls. A key has no timer and goes straight to Presentation. DisablePowerUps
 * cancels the timers and clears the effects directly.
 */
#include "PowerUpsController.h"
#include "PowerUp.h"
#include "character/StringCharacter.h"
#include "flow/Presentation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "services/Ads_Manager.h"

namespace {
constexpr const char* kIsFever = "_IsFever";
}

bool PowerUpsController::VariantTwo() { return Ads_Manager::VariantOn(2); }

void PowerUpsController::Start() { _stringCharacter = GetComponent<StringCharacter>(); }

void PowerUpsController::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    GameObject& go = other->gameObject();
    // PickUp deactivates the object, so the active test stops a further trigger event from
    // granting the same pickup twice.
    if (!go.CompareTag("Powerup") || !go.activeInHierarchy()) return;
    PickUp(go);
}

void PowerUpsController::PickUp(GameObject& pickup) {
    const PowerUp* powerUp = pickup.GetComponent<PowerUp>();
    // A tagged object without a PowerUp stays in the scene and gives no haptic.
    if (powerUp == nullptr) return;
    switch (powerUp->type) {
        case PowerUps::Fever: ActivateFever(defaultPowerUpTime); break;
        case PowerUps::Magnet: ActivateMagnet(defaultPowerUpTime); break;
        case PowerUps::Shield: ActivateSheield(defaultPowerUpTime); break;
        case PowerUps::Slowmo: ActivateSlowMo(defaultPowerUpTime); break;
        case PowerUps::Key: Presentation::Get().AddKey(pickup.transform().position()); break;
    }
    Presentation::Get().Impact(HapticType::Heavy);
    pickup.SetActive(false);
}

// A kind counts as on while its end timer is pending, so slow motion reads as off once its ease
// back to 1 is under way.
bool PowerUpsController::IsOn(PowerUps kind) const { return _ends[static_cast<size_t>(kind)].IsActive(); }

void PowerUpsController::ScheduleEnd(PowerUps kind, float seconds, EndCall end) {
    const auto k = static_cast<size_t>(kind);
    Tween& pending = _ends[k];
    // Killing the old timer makes a repeat pickup restart the time instead of adding to it: a
    // second 5 s effect begun 3 s into the first ends at 8 s, not at 5 or 10.
    pending.Kill();
    _endCalls[k] = end;
    // The call holds only this controller's reference and the kind, so it is kept without an
    // allocation; what the end does waits in _endCalls.
    Ref<PowerUpsController> self(this);
    std::function<void()> call;
    // The named cases write their kind into the lambda, which then captures self alone; the
    // default has to carry k as well.
    switch (kind) {
        case PowerUps::Fever: call = [self] { if (self) self->RunEnd(static_cast<size_t>(PowerUps::Fever)); }; break;
        case PowerUps::Magnet: call = [self] { if (self) self->RunEnd(static_cast<size_t>(PowerUps::Magnet)); }; break;
        case PowerUps::Shield: call = [self] { if (self) self->RunEnd(static_cast<size_t>(PowerUps::Shield)); }; break;
        case PowerUps::Slowmo: call = [self] { if (self) self->RunEnd(static_cast<size_t>(PowerUps::Slowmo)); }; break;
        default: call = [self, k] { if (self) self->RunEnd(k); }; break;
    }
    pending = Tweens::DelayedCall(seconds, std::move(call)).SetLink(gameObject().handle());
}

void PowerUpsController::RunEnd(size_t kind) {
    if (kind < _endCalls.size() && _endCalls[kind] != nullptr) _endCalls[kind](*this);
}

void PowerUpsController::SetBodyMaterial(const std::shared_ptr<Material>& material) {
    if (!material) return;
    for (const Ref<MeshRenderer>& renderer : characterRenderers) {
        if (renderer) renderer->SetSharedMaterial(material);
    }
}

void PowerUpsController::ActivateFever(float time) {
    Presentation::Get().ShowPowerUpIcon(time, PowerUps::Fever);
    if (_stringCharacter) _stringCharacter->FeverTime(time);
    if (VariantTwo()) {
        if (feverLine) feverLine->SetActive(true);
        SetBodyMaterial(feverMaterial);
    } else if (normalMaterial) {
        normalMaterial->SetInt(kIsFever, 1);
    }
    ScheduleEnd(PowerUps::Fever, time, [](PowerUpsController& c) {
        if (c.feverLine) c.feverLine->SetActive(false);
        if (VariantTwo()) {
            c.SetBodyMaterial(c.normalMaterial);
        } else if (c.normalMaterial) {
            c.normalMaterial->SetInt(kIsFever, 0);
        }
    });
}

void PowerUpsController::ActivateMagnet(float time) {
    if (magnetRange) magnetRange->SetActive(true);
    Presentation::Get().ShowPowerUpIcon(time, PowerUps::Magnet);
    ScheduleEnd(PowerUps::Magnet, time, [](PowerUpsController& c) {
        if (c.magnetRange) c.magnetRange->SetActive(false);
    });
}

void PowerUpsController::ActivateSheield(float time) {
    const Ref<GameObject>& bubble = VariantTwo() ? shield : shield2;
    if (bubble) bubble->SetActive(true);
    if (_stringCharacter) _stringCharacter->isInvincible = true;
    Presentation::Get().ShowPowerUpIcon(time, PowerUps::Shield);
    ScheduleEnd(PowerUps::Shield, time, [](PowerUpsController& c) {
        // Both bubbles are hidden, so the end need not know which one was shown.
        if (c.shield) c.shield->SetActive(false);
        if (c.shield2) c.shield2->SetActive(false);
        if (c._stringCharacter) c._stringCharacter->isInvincible = false;
    });
}

void PowerUpsController::EaseTimeScale(float from, float to) {
    // Stops an ease still running, so that two of them do not write the time scale against each
    // other.
    _timeScaleEase.Kill();
    _timeScaleEase = Tweens::Value(from, to, kSlowEase, [](float v) { Time::SetTimeScale(v); }).SetLink(gameObject().handle());
}

void PowerUpsController::ActivateSlowMo(float time) {
    Time::SetTimeScale(kSlowScale);
    // The ease starts from 1: the first frame of slow motion runs at full speed, then it eases down.
    EaseTimeScale(1.0f, kSlowScale);
    const float slow = kSlowScale * time;  // of game time: about `time` seconds of real time
    // The timer's end only starts the ease back up; full speed returns when that ease is over.
    ScheduleEnd(PowerUps::Slowmo, slow, [](PowerUpsController& c) { c.EaseTimeScale(kSlowScale, 1.0f); });
    Presentation::Get().ShowPowerUpIcon(slow, PowerUps::Slowmo);
}

// Killed timers do not run their end functions, so the effects are switched off here one by one.
void PowerUpsController::DisablePowerUps() {
    // A pending end would undo what the finish sets (a slow-motion end eases the time scale down and back).
    for (Tween& end : _ends) end.Kill();
    // The ease has to stop before the scale is set, or its next update would overwrite the 1.
    _timeScaleEase.Kill();
    Time::SetTimeScale(1.0f);
    for (const Ref<GameObject>* go : {&shield, &shield2, &magnetRange, &feverLine}) {
        if (*go) (*go)->SetActive(false);
    }
    if (StringCharacter* runner = _stringCharacter.get()) {
        runner->DisableFever();
        runner->isInvincible = false;
    }
    Presentation::Get().DisableIcons();
    SetBodyMaterial(normalMaterial);
}
