// The motorcycle made of string (A/B group B only): boarding, riding, the wheelie, falling off, and the
// yarn that charges it. In group A there is no motorcycle; every step checks the group first.
#include "StringCharacter.h"
#include "StringMotocycle.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "services/ABTestManager.h"

namespace {
constexpr float kBikeBaseSpeed = 20.0f;       // units/s of an empty bike …
constexpr float kBikeSpeedPerHealth = 4.0f;   // … and more with every unit of the bike's health
constexpr float kBikeChargeFromGrowth = 0.5f; // surplus yarn charges the bike from half of full growth
constexpr float kStartGrowth = 0.5f;          // a ride that starts with the level starts half grown
constexpr float kStartYaw = 148.651f;         // degrees: the rider shows the bike from the side before the start
constexpr float kWheelieAfter = 5.0f;         // s of unscaled riding before the wheelie
constexpr float kWheelieLength = 4.0f;        // s, unscaled
constexpr float kLeanRate = 15.0f;            // the lean follows the steer …
constexpr float kUprightRate = 25.0f;         // … and straightens faster at the lane's edge
constexpr float kUpright = 0.5f;
constexpr std::string_view kTireOffset = "_Offset";
}  // namespace

bool StringCharacter::InGroupB() const {
    return ABTestManager::agent != nullptr && ABTestManager::agent->controlGroup == ABTestGroup::B;
}

float StringCharacter::BikeTargetSpeed() const { return kBikeBaseSpeed + kBikeSpeedPerHealth * BikeHealth(); }

void StringCharacter::SendSurplusYarnToBike() {
    if (scaleTarget < kBikeChargeFromGrowth * maxScaleReachingTime || !InGroupB()) return;
    if (!isOnBike && !startedSwing && !isFinalRun && !shouldBeFinalRun) GetOnBike();
    if (isFinalRun) HideBike();
    if (!startedSwing) ChargeBike();
}

void StringCharacter::StartWithMoto() {
    // The offer is taken (or the level gives the ride): its button goes either way.
    Presentation::Get().SetMotorButton(false);
    StringMotocycle* moto = _stringMotocycle.get();
    if (!InGroupB() || moto == nullptr) return;
    moto->ChargeAllParts();
    scaleTarget = kStartGrowth * maxScaleReachingTime;
    transform().SetLocalEulerAngles(Vector3(0.0f, kStartYaw, 0.0f));
    GetOnBike();
}

void StringCharacter::GetOnBike() {
    if (!InGroupB()) return;
    onMotoTime = 0.0f;
    GameObject* b = bike.get();
    if (Rigidbody* dropped = bikeRigidbody.get(); dropped != nullptr && b != nullptr) {
        // The dropped bike comes back under the runner. Its body goes at the end of the frame: kinematic
        // until then, so a physics step in between does not move it off its place.
        dropped->isKinematic = true;
        b->transform().SetParent(bikeTransformParent, false);
        b->transform().SetLocalPosition(bikeLocalPosition);
        b->transform().SetLocalEulerAngles(bikeLocalRotation);
        b->transform().SetLocalScale(bikeLocalScale);
        Object::Destroy(dropped);
    }
    bikeRigidbody = nullptr;
    if (b != nullptr) b->SetActive(true);  // the bike is put away until the first boarding
    Presentation::Get().SetCamera(ActionCameraType::Moto, true);
    UpdateBikeThickness();
    if (Rigidbody* body = myRigidbody.get()) {
        body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                            RigidbodyConstraints::FreezePositionZ;
    }
    Transform& t = transform();
    if (t.localPosition().y < 0.0f) {
        const Vector3 p = t.localPosition();
        t.SetLocalPosition(Vector3(p.x, 0.0f, p.z));
    }
    isOnBike = true;
    if (Animator* a = myAnimator.get()) {
        a->SetTrigger(isPlaying ? kGetOnBike : kIdleOnMoto);
        a->applyRootMotion = false;
    }
}

void StringCharacter::GetRidOfBike(bool destroyStrings) {
    if (!InGroupB() || !isOnBike) return;
    didWheelie = false;
    // A wheelie still under way ends with the ride: its pending end would otherwise leave its trigger
    // waiting in the animator and cut the next ride's wheelie short.
    _wheelieEnd.Kill();
    if (Animator* a = myAnimator.get()) a->ResetTrigger(kEndTheWheelie);
    Presentation& presentation = Presentation::Get();
    presentation.SetCamera(ActionCameraType::Moto, false);
    presentation.SetCamera(ActionCameraType::MotoWheelie, false);
    if (GameObject* smoke = smokeWheelie.get()) smoke->SetActive(false);
    presentation.SetSpeedLines(0.0f);
    if (GameObject* b = bike.get()) {
        bikeRigidbody = b->AddComponent<Rigidbody>();
        b->transform().SetParent(nullptr, true);  // it falls away where it is
    }
    isOnBike = false;
    if (Animator* a = myAnimator.get()) {
        a->SetTrigger(kFallOffBike);
        a->applyRootMotion = true;
    }
    if (Rigidbody* body = myRigidbody.get()) body->constraints = RigidbodyConstraints::FreezeRotation;
    if (destroyStrings) {
        if (StringMotocycle* moto = _stringMotocycle.get()) moto->DisableAllParts();
        onMotoTime = 0.0f;
    }
}

void StringCharacter::DoAWheelie() {
    didWheelie = true;
    if (Animator* a = myAnimator.get()) a->SetTrigger(kDoAWheelie);
    if (GameObject* smoke = smokeWheelie.get()) smoke->SetActive(true);
    Presentation::Get().SetCamera(ActionCameraType::MotoWheelie, true);
    _wheelieEnd = Tweens::DelayedCall(kWheelieLength, [this] {
                      if (Animator* a = myAnimator.get()) a->SetTrigger(kEndTheWheelie);
                      Presentation::Get().SetCamera(ActionCameraType::MotoWheelie, false);
                  }, true)
                      .SetLink(gameObject().handle());
}

void StringCharacter::TakeBike() {
    _stringMotocycle = GetComponent<StringMotocycle>();
    if (GameObject* b = bike.get()) {
        const Transform& t = b->transform();
        bikeLocalPosition = t.localPosition();
        bikeLocalRotation = t.localEulerAngles();
        bikeLocalScale = t.localScale();
        bikeTransformParent = t.parent();
    }
}

void StringCharacter::MotorcycleFrameStep() {
    const float dt = Time::deltaTime();
    if (!didWheelie && !pauseRunning) {
        onMotoTime += Time::unscaledDeltaTime();
        if (onMotoTime >= kWheelieAfter) DoAWheelie();
    }
    // The lean follows the steer inside the lane and straightens at its edges.
    const bool inRange = IsInRange();
    const float target = inRange ? Mathf::InverseLerp(-movementDamp, movementDamp, 2.0f * SteerIncludingPending()) : kUpright;
    tilt = Mathf::Lerp(tilt, target, dt * (inRange ? kLeanRate : kUprightRate));
    if (Animator* a = myAnimator.get()) a->SetFloat(kTilt, tilt);
    // The tyres turn with the travel.
    if (Material* tyres = motoTireMaterial.get()) {
        const Vector4 o = tyres->GetVector(kTireOffset);
        const float speed = follower ? follower->followSpeed : 0.0f;
        tyres->SetVector(kTireOffset, Vector4(o.x, o.y + dt * speed, o.z, o.w));
    }
}

float StringCharacter::BikeHealth() const {
    const StringMotocycle* moto = _stringMotocycle.get();
    return moto != nullptr ? moto->myHealth() : 0.0f;
}

void StringCharacter::HideBike() {
    if (GameObject* b = bike.get()) b->SetActive(false);
}

void StringCharacter::ChargeBike() {
    if (StringMotocycle* moto = _stringMotocycle.get()) moto->ChargeMotocycleParts();
}

void StringCharacter::UpdateBikeThickness() {
    if (StringMotocycle* moto = _stringMotocycle.get()) moto->UpdateStringThickness();
}
