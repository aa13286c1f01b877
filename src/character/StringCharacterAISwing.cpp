// The opponent's swings on ropes and launches from jump pads: the runner's steps (StringCharacterSwing.cpp,
// with its timings and the same pad and trajectory maths) without the motorcycle, the swing camera, the
// speed lines and the vibration. The opponent swings at most once a run (startedSwing is never cleared,
// so a later swing trigger is ignored), and a launch ends by the clock, with no wait for the ground.
#include "StringCharacterAI.h"
#include "StringCharacter.h"
#include "body/StringPart.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "track/IPropelBehavior.h"
#include "track/JumpPad.h"
#include "track/TrajectoryMath.h"

namespace {
// Turns the straight-line distance to a pad's target into a flight time: 12 units give 1.2 s.
constexpr float kFlightTimePerUnit = 0.1f;  // a jump pad's flight lasts a tenth of a second per unit, as the runner's
}  // namespace

// ---- Swinging --------------------------------------------------------------------------------------

void StringCharacterAI::Swing(float landPoint, float swingTime_, Transform* hangP) {
    // A null hang point returns before startedSwing is set, so a later trigger can still start the
    // run's one swing.
    if (startedSwing || hangP == nullptr) return;
    startedSwing = true;
    hangPoint = &hangP->gameObject();
    swingLandPoint = landPoint;
    swingTime = swingTime_;
    if (myAnimator) {
        // EndSwing raises this trigger; clearing it first keeps one still pending from ending the
        // new swing as it begins.
        myAnimator->ResetTrigger(StringCharacter::kSwingEnded);
        myAnimator->SetTrigger(StringCharacter::kSwing);
    }
    // Measured once, at the moment of the trigger. HangingStep then holds the body at exactly this
    // distance from the hang point.
    swingRopeLenght = Vector3::Distance(transform().position(), hangP->position());
}

void StringCharacterAI::ThrowSwingRope() {
    // With no rope part the method leaves before createdRope is set, so a later call can still
    // throw the rope.
    if (createdRope || !startedSwing) return;
    StringPart* part = swingRopeParts.empty() ? nullptr : swingRopeParts.front().get();
    if (part == nullptr) return;
    part->CreateSwingRope(hangPoint ? &hangPoint->transform() : nullptr);
    // The tween outlives this call, so its callbacks hold the part through a Ref and test it at
    // every step.
    Ref<StringPart> ropePart = part;
    Tweens::To([ropePart] { return ropePart ? ropePart->fillMultiplier : 0.0f; },
               [ropePart](float v) {
                   if (StringPart* p = ropePart.get()) p->fillMultiplier = v;
               },
               0.0f, StringCharacter::kRopeFillTime)
        .SetLink(part->gameObject().handle());
    createdRope = true;
}

void StringCharacterAI::StartSwinging() {
    if (!startedSwing || isSwinging || !hangPoint || !follower) return;
    // Sideways motion is locked for the swing as well as rotation; EndSwing puts back the rotation
    // lock alone.
    if (myRigidbody) myRigidbody->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    const ObjectHandle self = gameObject().handle();
    const float p0 = static_cast<float>(follower->percent());
    const Vector3 towardHang = hangPoint->transform().position() - transform().position();
    // The end vector is as long as the distance to the hang point, not a unit vector; SetUpAxis
    // normalizes each step. The link ties the tween to the opponent's object, which matters
    // because the callback captures this.
    Tweens::Value(transform().up(), towardHang, StringCharacter::kTurnToRopeTime, [this](Vector3 up) { SetUpAxis(up); }).SetLink(self);
    Tweens::Value(p0, swingLandPoint, swingTime,
                  [this](float percent) {
                      // Set by the travel's steps, not by the call, so it stays false while the
                      // body is still turning toward the rope.
                      isSwinging = true;
                      if (SplineFollower* f = follower.get()) f->SetPercent(percent);
                  })
        .SetDelay(StringCharacter::kTurnToRopeTime)
        .SetUpdateType(UpdateType::Fixed)
        .OnComplete([this] { EndSwing(); })
        .SetLink(self);
}

// Pulls the body back onto a sphere of radius swingRopeLenght round the hang point, its up axis
// along the rope. With the anchor at (0, 10, 0), a length of 6 and the body straight below, it
// ends at (0, 4, 0).
void StringCharacterAI::HangingStep() {
    GameObject* hang = hangPoint.get();
    if (hang == nullptr || swingRopeLenght <= 0.0f) return;
    const Vector3 anchor = hang->transform().position();
    const Vector3 toHang = anchor - transform().position();
    // This close to the anchor the rope has no usable direction, so the pose is left as it is.
    if (toHang.magnitude() < 1e-4f) return;
    const Vector3 up = toHang.normalized();
    SetUpAxis(up);
    transform().SetPosition(anchor - up * swingRopeLenght);
    // The position is set directly, so velocity gathered between steps would only pull the body
    // off the rope.
    if (myRigidbody && !myRigidbody->isKinematic) myRigidbody->SetVelocity(Vector3::zero());
}

// Runs when the path travel completes, turnToRope delay plus swingTime after StartSwinging.
void StringCharacterAI::EndSwing() {
    if (myAnimator) myAnimator->SetTrigger(StringCharacter::kSwingEnded);
    pauseRunning = false;
    if (StringPart* part = swingRopeParts.empty() ? nullptr : swingRopeParts.front().get()) part->ReleaseSwingRope();
    isSwinging = false;
    if (myRigidbody) myRigidbody->constraints = RigidbodyConstraints::FreezeRotation;
    // startedSwing stays set: the opponent swings once a run.
}

void StringCharacterAI::SetUpAxis(const Vector3& up) {
    // A blend between two opposed directions can pass through zero, which has no direction to turn
    // to.
    if (up.magnitude() < 1e-6f) return;
    Transform& t = transform();
    // The shortest turn from the present up axis to the wanted one goes on top of the current
    // rotation, so the body tilts without its heading being rebuilt.
    t.SetRotation(Quaternion::FromToRotation(t.up(), up.normalized()) * t.rotation());
}

// ---- Launches --------------------------------------------------------------------------------------

void StringCharacterAI::LaunchFromJumpZone(Collider& zone) {
    // Both tests are needed: another zone may relaunch the opponent in mid-flight, and the same
    // zone works again once pauseRunning is cleared.
    if (pauseRunning && _launchZone == &zone) return;
    Transform* parent = zone.transform().parent();
    const JumpPad* pad = parent != nullptr ? parent->gameObject().GetComponent<JumpPad>() : nullptr;
    if (pad == nullptr) return;
    if (auto* bounce = zone.gameObject().GetComponent<Animator>()) bounce->SetEnabled(true);
    const float distance = Vector3::Distance(transform().position(), pad->taregtPosition);
    _launchZone = &zone;
    PropulsateAt(pad->taregtPosition, pad->targetPercent, distance * kFlightTimePerUnit);
}

void StringCharacterAI::PropulsateAt(const Vector3& position, float targetPercent, float time) {
    IPropelBehavior* propel = gameObject().GetComponent<IPropelBehavior>();
    // Leaving before pauseRunning is set matters, since only the delayed call below would clear
    // it.
    if (propel == nullptr) return;
    if (myAnimator) {
        myAnimator->SetBool(StringCharacter::kShouldRoll, false);
        myAnimator->applyRootMotion = false;
    }
    pauseRunning = true;
    const ObjectHandle self = gameObject().handle();
    // One duration serves both the path tween and the delayed call that resumes running, so the
    // two end together.
    const float travel = StringCharacter::kLaunchTravelShare * time;
    if (SplineFollower* f = follower.get()) {
        // The opponent is carried to the pad's target exactly.
        Tweens::Value(static_cast<float>(f->percent()), targetPercent, travel,
                      [this](float percent) {
                          if (SplineFollower* fo = follower.get()) fo->SetPercent(percent);
                      })
            .SetUpdateType(UpdateType::Fixed)
            .SetLink(self);
    }
    const Vector3 start = characterCollider ? characterCollider->bounds().center : transform().position();
    const Vector3 v = TrajectoryMath::CalculateVelocity(start, position, time);
    // Only the vertical part is used; the follower's tween already carries the body along the
    // path, and a horizontal push would add to it.
    propel->React(Vector3(0.0f, v.y, 0.0f));
    // No wait for the ground: running resumes when the travel ends.
    Tweens::DelayedCall(travel, [this] {
        pauseRunning = false;
        if (myAnimator) myAnimator->applyRootMotion = true;
    }).SetUpdateType(UpdateType::Fixed).SetLink(self);
    // This call has no link to the opponent's object, so it captures the animator's Ref instead of
    // this and tests it when due.
    Ref<Animator> animator = myAnimator;
    Tweens::DelayedCall(time + StringCharacter::kRollAfterLanding, [animator] {
        if (Animator* a = animator.get()) a->SetBool(StringCharacter::kShouldRoll, true);
    });
}
