// The final roll of ordinary levels. At the run finish the runner curls into a ball and rolls straight
// on, unwinding its string group by group; the roll ends when the string is used up (a win with the
// whole roll score) or when the ball hits a bonus box (a win with the share already rolled and the
// box's gems). The branches here are called from the frame and physics steps of StringCharacter.cpp.
#include "StringCharacter.h"
#include "track/PowerUpsController.h"
#include "body/HealthListner.h"
#include "body/StringPart.h"
#include "flow/GameManager.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "track/BonusBox.h"
#include <algorithm>

namespace {
constexpr float kRollGrowthFull = 3.2f;    // growth that earns the roll's whole growth share
constexpr float kRollShare = 120.0f;       // roll units from full growth, and again from a whole body
constexpr float kRollBase = 40.0f;         // roll units of a bare, ungrown runner
constexpr float kRollFullBall = 260.0f;    // a roll score from which the ball starts at its largest
constexpr float kBallMaxSize = 1.5f;       // extra ball size from kRollFullBall on;
constexpr float kBallMinSize = 0.5f;       // below it, this at a roll score of 0 …
constexpr float kBallGrowth = 0.5f;        // … growing by this up to kRollFullBall
constexpr float kBallSwellTime = 0.5f;     // s the ball takes to swell at the roll start
constexpr float kSpeedLineFall = 30.0f;    // units/s of vertical speed that give speed lines of 1
constexpr float kBallHeightRate = 10.0f;   // how fast the ball eases to its height band
constexpr float kBallSinkLimit = -5.0f;    // local y below which a ball that sank through is put back
constexpr float kBonusBoxBurstScale = 2.0f;
constexpr int kBonusBoxBurstParticles = 100;
constexpr int kGemBlastReward = 100;       // a box of this reward bursts into gems
}  // namespace

// ---- The run finish --------------------------------------------------------------------------------

void StringCharacter::StartFinalRoll() {
    // Every power-up ends at the run finish (fever with them); a runner without the controller ends fever.
    if (auto* powerUps = GetComponent<PowerUpsController>()) {
        powerUps->DisablePowerUps();
    } else {
        DisableFever();
    }
    if (GameManager::agent != nullptr) GameManager::agent->EnableFinishObjects();
    if (isOnBike) GetRidOfBike(false);
    for (const Ref<StringPart>& part : stringParts) {
        if (!part) continue;
        // The roll reads the parts' bounds: their meshes are built from now on, drawn or not (the
        // next frame's late update brings a mesh left out of date up to date, before the first read).
        part->SetMeshDrawnOnly(false);
        part->ForceReleaseBone();
    }

    isFinish = true;
    if (myAnimator) myAnimator->SetTrigger(kRoll);
    if (follower) follower->SetEnabled(false);  // from now on the roll moves the follower's object itself

    // Growth up to kRollGrowthFull and the string left each earn up to kRollShare units of roll on top
    // of kRollBase.
    finalRunScore = kRollShare * Mathf::InverseLerp(0.0f, kRollGrowthFull, scaleTarget) +
                    kRollShare * Mathf::InverseLerp(0.0f, 1.0f, MultiPartsHealth()) + kRollBase;
    jumpHealth = 1.0f;
    finalRunScaleTarget = scaleTarget;
    runTarget = transform().position().z + finalRunScore;
    const float followerZ = follower ? follower->transform().position().z : transform().position().z;
    jumpDistance = std::abs(runTarget - followerZ);

    KeepBallCollider();
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->forcedEmission = true;  // they trail loose string while they unwind
    }
    GetCurrentPartsToTear();
    shouldBeFinalRun = true;

    const Ref<StringCharacter> self(this);
    Tweens::DelayedCall(kRollStartDelay, [self] {
        if (self) self->BeginRoll();
    });
    Presentation::Get().SetCamera(ActionCameraType::RollCamera, true);
}

void StringCharacter::KeepBallCollider() {
    // The ball is one collider: the first in the hierarchy (the runner's own object first) stays, with
    // one health listener; the capsule, the pickup volume and the bones' colliders go.
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren<Collider>(colliders, true);
    for (size_t i = 1; i < colliders.size(); ++i) Object::Destroy(colliders[i]);
    std::vector<HealthListner*> listeners;
    gameObject().GetComponentsInChildren<HealthListner>(listeners, true);
    for (size_t i = 1; i < listeners.size(); ++i) Object::Destroy(&listeners[i]->gameObject());
    if (!colliders.empty()) {
        colliders[0]->SetEnabled(true);
        _ball = dynamic_cast<SphereCollider*>(colliders[0]);
    }
    if (myRigidbody) myRigidbody->ResetCenterOfMass();
}

void StringCharacter::GetCurrentPartsToTear() {
    for (PartsGroup& group : partsGroups) {
        std::vector<Ref<StringPart>>& parts = group.groupParts;
        // A dead part with string left is healed and unwinds with its group; a spent one leaves it.
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [](const Ref<StringPart>& p) {
                                       StringPart* part = p.get();
                                       if (part == nullptr) return true;
                                       if (!part->isDead) return false;
                                       if (part->fillMultiplier > 0.0f) {
                                           part->StopHealthDecrease(true, kHealDuration);
                                           return false;
                                       }
                                       return true;
                                   }),
                    parts.end());
        if (!parts.empty()) currentGroupParts.push_back(group);
    }
}

void StringCharacter::BeginRoll() {
    isFinalRun = true;
    additionalS = finalRunScore >= kRollFullBall ? kBallMaxSize : kBallMinSize + kBallGrowth * finalRunScore / kRollFullBall;
    const Ref<StringCharacter> self(this);
    Tweens::Value(0.0f, additionalS, kBallSwellTime, [self](float v) {
        if (self) self->additionalScale = v;
    });
    if (myAnimator) {
        myAnimator->Play(kInstantRoll);
        myAnimator->SetEnabled(false);
    }
    transform().SetLocalRotation(Quaternion::identity());
    // Rotation is free so that the ball can turn; the lane is kept by code.
    if (myRigidbody) myRigidbody->constraints = RigidbodyConstraints::FreezePositionX;
}

// ---- While rolling ---------------------------------------------------------------------------------

void StringCharacter::FinalRollFrameStep() {
    if (myRigidbody) Presentation::Get().SetSpeedLines(std::abs(myRigidbody->velocity().y) / kSpeedLineFall);
    DismountString();
    // The ball's health is the share of the roll still ahead; it shrinks as it unwinds.
    const float followerZ = follower ? follower->transform().position().z : transform().position().z;
    health = jumpDistance > 0.0f ? jumpHealth * std::abs(runTarget - followerZ) / jumpDistance : 0.0f;
    Presentation::Get().SetSlider(SliderType::HealthBarSlider, health);
    scaleTarget = finalRunScaleTarget * health;
    additionalScale = health * additionalS;
    if (followerZ > runTarget) health = 0.0f;
}

void StringCharacter::CarryFollowerInRoll(float dt) {
    // Straight on along world +z, whatever the path does.
    if (follower) follower->transform().Translate(Vector3(0.0f, 0.0f, kRollSpeed * dt), Space::World);
}

void StringCharacter::RollingStep(float dt) {
    Transform& t = transform();
    const Bounds b = CalculateBounds();
    const Vector3 current = t.localPosition();
    // The ball keeps its height within its own half-height of the path and eases there.
    const float y = Mathf::Clamp(current.y, -b.extents.y, b.extents.y);
    const float k = Mathf::Clamp01(dt * kBallHeightRate);
    const Vector3 target(current.x, y, 0.0f);
    t.SetLocalPosition(current + (target - current) * k);
    if (t.localPosition().y < kBallSinkLimit) t.SetLocalPosition(target);
    const Vector3 ballCentre = t.InverseTransformPoint(b.center);
    if (SphereCollider* ball = _ball.get()) ball->center = ballCentre;
    // Turn about the ball's centre, which stays where it is.
    const Quaternion turn = Quaternion::AngleAxis(kRollTurnSpeed * dt, Vector3::right());
    const Vector3 offset = t.position() - b.center;
    t.SetPositionAndRotation(b.center + turn * offset, turn * t.rotation());
    if (myRigidbody) myRigidbody->SetCenterOfMass(ballCentre);
}

Bounds StringCharacter::CalculateBounds() const {
    const auto meshBounds = [](const StringPart* part, Bounds& out) {
        const MeshRenderer* r = part != nullptr ? part->myRenderer.get() : nullptr;
        if (r == nullptr) return false;
        out = r->bounds();
        return true;
    };
    Bounds b(transform().position(), Vector3());
    meshBounds(Part(5), b);
    for (int i = 0; i < static_cast<int>(stringParts.size()); ++i) {
        const StringPart* part = Part(i);
        Bounds other;
        if (i != 5 && part != nullptr && part->FillAmount() > 0.0f && meshBounds(part, other)) b.Encapsulate(other);
    }
    return b;
}

void StringCharacter::FinalRollParts(float percent) {
    // Group i unwinds while percent falls from 1 − i/n to 1 − (i + 1)/n.
    const float n = static_cast<float>(currentGroupParts.size());
    for (size_t i = 0; i < currentGroupParts.size(); ++i) {
        const float from = 1.0f - static_cast<float>(i) / n;
        const float to = 1.0f - static_cast<float>(i + 1) / n;
        const float fill = 1.0f - Mathf::InverseLerp(from, to, percent);
        for (const Ref<StringPart>& p : currentGroupParts[i].groupParts) {
            if (StringPart* part = p.get()) part->FillAmount(fill);
        }
    }
}

// ---- The two wins ----------------------------------------------------------------------------------

void StringCharacter::FinalRollWin() {
    if (myRigidbody) myRigidbody->isKinematic = true;
    Time::SetTimeScale(1.0f);
    isFinalRun = false;
    if (GameManager::agent != nullptr) GameManager::agent->Win(std::abs(finalRunScore));
    gameOver = true;
    isPlaying = false;
    SetStringEmission(false);
}

void StringCharacter::HitBonusBox(GameObject& boxObject) {
    BonusBox* box = boxObject.GetComponent<BonusBox>();
    if (box == nullptr) return;
    const Vector3 at = transform().position();
    Presentation& presentation = Presentation::Get();
    presentation.CreateCollectedWrongFX(at, Colors::Blue, kBonusBoxBurstParticles, kBonusBoxBurstScale);
    isPlaying = false;
    isFinalRun = false;
    if (box->myReward == kGemBlastReward) presentation.CreateGemBlast(at);
    box->OpenBox();
    // The score is the share of the roll already done.
    if (GameManager::agent != nullptr) GameManager::agent->Win(finalRunScore * (1.0f - health), box->myReward);
    health = 0.0f;
    DismountString();
    gameObject().SetActive(false);
}
