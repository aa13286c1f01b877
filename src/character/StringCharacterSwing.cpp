// Swinging on a rope across a gap, and launches from jump pads. Both take the runner off its normal
// running: forward travel is paused (pauseRunning) and the path follower's position is driven by a
// tween stepped in the physics update, while the runner's own physics and pose give the height.
//
// A swing: the trigger's contact (Swing) notes the rope and starts the swing clip; the clip's events
// pause running, throw the rope (the first swing of a run only) and start the swing (StartSwinging),
// which turns the runner toward the hang point and then carries the follower to the landing point.
// While hanging, every physics step ends on the sphere of the rope's length around the hang point.
//
// A launch: the jump zone's contact gives the pad's target and a flight time of a tenth of a second per
// unit; PropulsateAt gives the body the vertical part of the ballistic launch and carries the follower
// to the target over 0.85 of the flight, after which the first grounded step lands the runner.
#include "StringCharacter.h"
#include "body/StringPart.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "track/IPropelBehavior.h"
#include "track/JumpPad.h"
#include "track/TrajectoryMath.h"

namespace {
constexpr float kFlightTimePerUnit = 0.1f;  // a jump pad's flight lasts a tenth of a second per unit
constexpr float kBikeParkYaw = -90.0f;      // degrees: the waiting bike stands across the path
}  // namespace

// ---- Swinging --------------------------------------------------------------------------------------

void StringCharacter::Swing(float landPoint, float swingTime_, Transform* hangP) {
    if (startedSwing || hangP == nullptr) return;
    if (isOnBike) {
        GetRidOfBike(false);
        ParkBikeAt(landPoint);
        wasOnBike = true;
    }
    startedSwing = true;
    hangPoint = &hangP->gameObject();
    swingLandPoint = landPoint;
    swingTime = swingTime_;
    Presentation::Get().SetCamera(ActionCameraType::SwingCamera, true);
    if (myAnimator) {
        myAnimator->ResetTrigger(kSwingEnded);  // a stale end from a swing cut short must not end this one
        myAnimator->SetTrigger(kSwing);
    }
    swingRopeLenght = Vector3::Distance(transform().position(), hangP->position());
}

void StringCharacter::ParkBikeAt(float percent) {
    // The bike that was just dropped waits at the landing point, held still, until the runner boards it.
    GameObject* dropped = bike.get();
    SplineComputer* path = follower ? follower->spline.get() : nullptr;
    if (dropped == nullptr || path == nullptr) return;
    if (Rigidbody* body = bikeRigidbody.get()) body->isKinematic = true;
    const SplineSample at = path->Evaluate(percent);
    const Vector3 euler = at.rotation().eulerAngles();
    dropped->transform().SetPosition(at.position);
    dropped->transform().SetEulerAngles(Vector3(euler.x, euler.y + kBikeParkYaw, euler.z));
}

void StringCharacter::ThrowSwingRope() {
    if (createdRope || !startedSwing) return;
    StringPart* part = swingRopeParts.empty() ? nullptr : swingRopeParts.front().get();
    if (part == nullptr) return;
    part->CreateSwingRope(hangPoint ? &hangPoint->transform() : nullptr);
    // The part's own string is used up into the rope.
    Ref<StringPart> ropePart = part;
    Tweens::To([ropePart] { return ropePart ? ropePart->fillMultiplier : 0.0f; },
               [ropePart](float v) {
                   if (StringPart* p = ropePart.get()) p->fillMultiplier = v;
               },
               0.0f, kRopeFillTime)
        .SetLink(part->gameObject().handle());
    createdRope = true;
}

void StringCharacter::StartSwinging() {
    if (!startedSwing || !hangPoint || !follower) return;
    if (myRigidbody) myRigidbody->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    const ObjectHandle self = gameObject().handle();
    const float p0 = static_cast<float>(follower->percent());
    const Vector3 towardHang = hangPoint->transform().position() - transform().position();
    Tweens::Value(transform().up(), towardHang, kTurnToRopeTime, [this](Vector3 up) { SetUpAxis(up); }).SetLink(self);
    Tweens::Value(p0, swingLandPoint, swingTime,
                  [this](float percent) {
                      isSwinging = true;
                      if (SplineFollower* f = follower.get()) f->SetPercent(percent);
                      Presentation::Get().SetSpeedLines(kSwingSpeedLines);
                  })
        .SetDelay(kTurnToRopeTime)
        .SetUpdateType(UpdateType::Fixed)
        .OnComplete([this] { EndSwing(); })
        .SetLink(self);
}

void StringCharacter::HangingStep() {
    GameObject* hang = hangPoint.get();
    if (hang == nullptr || swingRopeLenght <= 0.0f) return;
    const Vector3 anchor = hang->transform().position();
    const Vector3 toHang = anchor - transform().position();
    if (toHang.magnitude() < 1e-4f) return;
    const Vector3 up = toHang.normalized();
    SetUpAxis(up);
    transform().SetPosition(anchor - up * swingRopeLenght);
    // The rope holds the runner: no fall speed builds up while it hangs, so it lands as gently as it left.
    if (myRigidbody && !myRigidbody->isKinematic) myRigidbody->SetVelocity(Vector3::zero());
}

void StringCharacter::EndSwing() {
    if (myAnimator) myAnimator->SetTrigger(kSwingEnded);
    pauseRunning = false;
    if (StringPart* part = swingRopeParts.empty() ? nullptr : swingRopeParts.front().get()) part->ReleaseSwingRope();
    Presentation::Get().SetCamera(ActionCameraType::SwingCamera, false);
    isSwinging = false;
    if (!isOnBike && myRigidbody) myRigidbody->constraints = RigidbodyConstraints::FreezeRotation;
    if (wasOnBike) {
        wasOnBike = false;
        GetOnBike();
    }
    startedSwing = false;
    Presentation::Get().SetSpeedLines(0.0f);
}

void StringCharacter::SetUpAxis(const Vector3& up) {
    if (up.magnitude() < 1e-6f) return;
    Transform& t = transform();
    t.SetRotation(Quaternion::FromToRotation(t.up(), up.normalized()) * t.rotation());
}

// ---- Launches --------------------------------------------------------------------------------------

void StringCharacter::LaunchFromJumpZone(Collider& zone) {
    // Every volume of the runner enters the zone; the first launches, the others are the same contact.
    if (pauseRunning && _launchZone == &zone) return;
    Transform* parent = zone.transform().parent();
    const JumpPad* pad = parent != nullptr ? parent->gameObject().GetComponent<JumpPad>() : nullptr;
    if (pad == nullptr) return;
    if (auto* bounce = zone.gameObject().GetComponent<Animator>()) bounce->SetEnabled(true);
    const float distance = Vector3::Distance(transform().position(), pad->taregtPosition);
    _launchZone = &zone;
    PropulsateAt(pad->taregtPosition, pad->targetPercent, distance * kFlightTimePerUnit);
    Presentation::Get().Impact(HapticType::Heavy);
}

void StringCharacter::PropulsateAt(const Vector3& position, float targetPercent, float time) {
    IPropelBehavior* propel = gameObject().GetComponent<IPropelBehavior>();
    if (propel == nullptr) return;
    waitForGround = false;
    if (myAnimator) {
        myAnimator->SetBool(kShouldRoll, false);
        myAnimator->applyRootMotion = false;
    }
    pauseRunning = true;

    const ObjectHandle self = gameObject().handle();
    const float travel = kLaunchTravelShare * time;
    if (SplineFollower* f = follower.get()) {
        const SplineComputer* path = f->spline.get();
        const float length = path != nullptr ? path->CalculateLength(0.0, 1.0) : 0.0f;
        // Runners travel toward percent 0: the follower is carried half a unit past the target.
        const float end = targetPercent - (length > 0.0f ? kLaunchOvershoot / length : 0.0f);
        Tweens::Value(static_cast<float>(f->percent()), end, travel,
                      [this](float percent) {
                          if (SplineFollower* fo = follower.get()) fo->SetPercent(percent);
                      })
            .SetUpdateType(UpdateType::Fixed)
            .SetLink(self);
    }
    const Vector3 start = characterCollider ? characterCollider->bounds().center : transform().position();
    const Vector3 v = TrajectoryMath::CalculateVelocity(start, position, time);
    // Only the height is the body's: the path tween does the horizontal travel.
    propel->React(Vector3(0.0f, v.y, 0.0f));

    Tweens::DelayedCall(travel, [this] { EndLaunchTravel(); }).SetUpdateType(UpdateType::Fixed).SetLink(self);
    Ref<Animator> animator = myAnimator;
    Tweens::DelayedCall(time + kRollAfterLanding, [animator] {
        if (Animator* a = animator.get()) a->SetBool(kShouldRoll, true);
    });
}

void StringCharacter::EndLaunchTravel() {
    waitForGround = true;
    if (!isOnBike && myAnimator) myAnimator->applyRootMotion = true;
}
