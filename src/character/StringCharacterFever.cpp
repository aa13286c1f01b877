// The runner's short-lived states and its ends: fever, the shine flash of a whole body, the death by
// falling off the track, the bones' collapse, the finish look, and the pose of the character offer.
#include "StringCharacter.h"
#include "body/StringPart.h"
#include "flow/GameManager.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/TransformTweens.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kShineFrom = 1.6f;         // the shine band's start above the runner's feet, units
constexpr float kShineTo = -3.61f;
constexpr float kShineOff = -10000.0f;     // "_ShinePos" far below the body: no band
constexpr float kShineSweep = 0.5f;        // s of the sweep, plus kShineGroupPulse / groups
constexpr float kShineGroupPulse = 0.7f;   // s of all groups' pulses together
constexpr float kShineGroupStagger = 0.5f; // s, divided by the groups: the delay from one group's pulse to the next
constexpr float kShinePulseScale = 1.2f;
constexpr float kFinishEmissionRate = 0.5f;  // s between loose-string points in the finish look
constexpr float kFinishTimeScale = 1.25f;
constexpr float kOfferThickness = 0.135f;
}  // namespace

// ---- Fever -----------------------------------------------------------------------------------------

void StringCharacter::FeverTime(float time) {
    isFever = true;
    ForceRestoreAll();
    if (myAnimator) myAnimator->SetBool(kIsFever, true);
    // A fever while one runs starts the time again: the earlier end is called off, so fever lasts as long
    // as the power-up's icon shows.
    _feverEnd.Kill();
    const Ref<StringCharacter> self(this);
    _feverEnd = Tweens::DelayedCall(time, [self] {
        if (self) self->EndFever();
    });
}

void StringCharacter::EndFever() {
    if (myAnimator) myAnimator->SetBool(kIsFever, false);
    isFever = false;
    Presentation::Get().SetSpeedLines(0.0f);
}

void StringCharacter::DisableFever() {
    if (characterMaterial) characterMaterial->SetInt("_IsFever", 0);
    EndFever();
}

void StringCharacter::ScrollFeverPattern() {
    // The fever pattern stays fixed in the world while the runner moves.
    if (!isFever || !characterMaterial) return;
    const Vector3 p = transform().position();
    characterMaterial->SetVector("_Offset", Vector4(-p.x, -p.y, 0.0f, 0.0f));
}

// ---- Shine -----------------------------------------------------------------------------------------

void StringCharacter::Shine(bool isDown) {
    if (isDown) return;
    if (!isShining && !isOnBike && !partsGroups.empty()) {
        isShining = true;
        const float n = static_cast<float>(partsGroups.size());
        const Ref<StringCharacter> self(this);
        // A band of light sweeps down the body: "_ShinePos" is measured from the runner's feet.
        Tweens::Value(kShineFrom, kShineTo, kShineSweep + kShineGroupPulse / n, [self](float v) {
                if (!self) return;
                Material* m = isFever ? self->feverMaterial.get() : self->characterMaterial.get();
                if (m != nullptr) m->SetFloat("_ShinePos", v - self->transform().position().y);
            })
            .OnComplete([self] {
                if (!self) return;
                self->isShining = false;
                if (self->characterMaterial) self->characterMaterial->SetFloat("_ShinePos", kShineOff);
                if (self->feverMaterial) self->feverMaterial->SetFloat("_ShinePos", kShineOff);
            });
        // The groups pulse one after another, there and back once.
        for (size_t i = 0; i < partsGroups.size(); ++i) {
            for (const Ref<StringPart>& p : partsGroups[i].groupParts) {
                StringPart* part = p.get();
                if (part == nullptr) continue;
                Transform& t = part->transform();
                TransformTweens::Scale(t, t.localScale() * kShinePulseScale, kShineGroupPulse / n)
                    .SetLoops(2, LoopType::Yoyo)
                    .SetDelay(kShineGroupStagger / n * static_cast<float>(i));
            }
        }
    }
    Presentation::Get().CreateChangedColorFX(transform().position(), _myCurrentColor, &transform(), isFever);
}

// ---- Death and the finish look ---------------------------------------------------------------------

void StringCharacter::FallBones() {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ReleaseBone();
    }
}

void StringCharacter::Die() {
    if (myAnimator) myAnimator->SetTrigger(kDead);
    gameOver = true;
    isPlaying = false;
    if (follower) follower->followSpeed = 0.0f;
    Presentation::Get().PlaySound("game_hole");
    if (GameManager::agent != nullptr) GameManager::agent->Lost();
    SetStringEmission(false);
}

void StringCharacter::EnableRagdoll() {
    if (scaled) return;
    SetStringEmissionRate(kFinishEmissionRate);
    Presentation::Get().SetFinalLight();
    Time::SetTimeScale(kFinishTimeScale);
    scaled = true;
}

// ---- The character offer ---------------------------------------------------------------------------

void StringCharacter::ReviveForOffer() {
    gameObject().SetActive(true);
    SetStringThikness(kOfferThickness);
    ForceRestoreAll();
    transform().SetLocalScale(Vector3(kBodyScale, kBodyScale, kBodyScale));
    if (myRigidbody) myRigidbody->isKinematic = true;
    if (myAnimator) {
        myAnimator->SetEnabled(true);
        myAnimator->SetFloat(kBlend, 0.0f);
        myAnimator->Play(kIdleRandom);
    }
}

void StringCharacter::Dance() {
    if (myAnimator) myAnimator->SetTrigger(kDance);
}
