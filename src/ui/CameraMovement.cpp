/*
 * Eases a camera rig after the runner in small steps and turns the scene's light with tweens.
 * Start records the resting offsets and rotations that the follow step and the reset methods later
 * aim for, so it has to run before them. Each step then picks one of two follow modes from the
 * runner's state. EndCamera finishes the sequence by disabling the component, which also stops the
 * following.
 */
#include "CameraMovement.h"
#include "character/StringCharacter.h"
#include "platform/render/Camera.h"
#include "platform/scene/TransformTweens.h"
#include "platform/time/Time.h"
#include <algorithm>

namespace {

// Moves `from` by k times its distance to `to`.
float EaseToward(float from, float to, float k) { return from + (to - from) * k; }

}  // namespace

void CameraMovement::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void CameraMovement::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void CameraMovement::Start() {
    if (target) {
        offset = transform().position() - target->transform().position();
        localOffset = transform().localPosition() - target->transform().localPosition();
    }
    startRot = transform().eulerAngles();
    if (childCamera) startPos = childCamera->transform().localPosition();
    if (lightTransform) originalLightRot = lightTransform->transform().localEulerAngles();
    cullDistances.fill(kCullDistance);
    // Must come after the fill, which would otherwise overwrite this layer's longer distance.
    cullDistances[kFarLayer] = kFarCullDistance;
    if (camera) camera->layerCullDistances = cullDistances;
}

void CameraMovement::_FixedUpdate() {
    // The step is an ordinary method called from outside, so it has to test the enabled state
    // itself.
    if (!enabled()) return;
    const StringCharacter* runner = player.get();
    if (runner == nullptr) return;
    const float dt = Time::fixedDeltaTime();
    RideWindAtRunnerHeight(*runner);
    // A runner who has finished and is no longer playing matches neither branch, and the rig holds
    // its place.
    if (!runner->isFinish) {
        FollowRunner(*runner, dt);
    } else if (runner->isPlaying) {
        FollowFinalRoll(*runner, dt);  // shouldBeFinalRun is set together with isFinish
    }
}

void CameraMovement::RideWindAtRunnerHeight(const StringCharacter& runner) {
    if (!windSpeed) return;
    Transform& wind = windSpeed->transform();
    Vector3 p = wind.position();
    p.y = runner.transform().position().y;
    wind.SetPosition(p);
}

void CameraMovement::FollowRunner(const StringCharacter& runner, float dt) {
    // pauseRunning first: it spares the ground ray while swinging or launched.
    const bool airborne = runner.pauseRunning || !runner.isGrounded();
    const float rate = airborne ? kAirborneRate : (runner.isOnBike ? kBikeRate : kFootRate);
    // With a step of 0.02 s the foot rate gives k = 0.1, a tenth of the remaining distance. The
    // airborne rate gives 1.2, and the cap at 1 makes the rig land on its goal instead of
    // overshooting it.
    const float k = std::min(1.0f, rate * dt);
    Vector3 p = transform().localPosition();
    // A runner 1.618 units to the side puts the goal at 1.
    const float toX = runner.isOnBike ? 0.0f : runner.transform().localPosition().x / kGoldenRatio;
    p.x = EaseToward(p.x, toX, k);
    if (target) p.y = EaseToward(p.y, target->transform().localPosition().y + localOffset.y, k);
    transform().SetLocalPosition(p);
}

void CameraMovement::FollowFinalRoll(const StringCharacter& runner, float dt) {
    const float k = std::min(1.0f, kFinalRollRate * dt);
    Vector3 p = transform().localPosition();
    p.x = EaseToward(p.x, runner.transform().localPosition().x / kGoldenRatio, k);
    p.y = EaseToward(p.y, kFinalRollHeight, k);
    transform().SetLocalPosition(p);
}

void CameraMovement::SetWallCamera(bool on) {
    if (wallCamera) wallCamera->SetActive(on);
}

void CameraMovement::TurnLight(const Vector3& localEuler, float duration) {
    if (!lightTransform) return;
    Transform& light = lightTransform->transform();
    // Ends a turn still in progress, so that two tweens never pull the light in different
    // directions.
    Tweens::KillTarget(&light);
    TransformTweens::LocalRotate(light, localEuler, duration);
}

void CameraMovement::SetFinalLight() { TurnLight(FinalLightRotation(), kLightTurnTime); }

void CameraMovement::SetClimbLight() {
    TurnLight(climbLightRot, kLightTurnTime);
    isClimbLight = true;
}

void CameraMovement::ResetLight() {
    TurnLight(originalLightRot, kLightTurnTime);
    isClimbLight = false;
}

void CameraMovement::EndCamera(bool /*isHighest*/) {
    if (endCamera) {
        endCamera->SetActive(true);
        Transform& end = endCamera->transform();
        // The yoyo loop plays every second pass backwards: a camera that starts at a yaw of 10
        // degrees swings between 10 and 55.
        TransformTweens::Rotate(end, end.eulerAngles() + Vector3(0.0f, kEndCameraSwing, 0.0f), kEndCameraSwingTime)
            .SetLoops(-1, LoopType::Yoyo);
    }
    if (!lightTransform) {
        // No light means no tween whose completion could disable the component, so it happens
        // here.
        SetEnabled(false);
        return;
    }
    Transform& light = lightTransform->transform();
    Tweens::KillTarget(&light);
    // The rig may be destroyed before the light has finished turning, hence a Ref tested in the
    // callback instead of a bare this.
    Ref<CameraMovement> self(this);
    TransformTweens::LocalRotate(light, endLightRotation, kEndLightTurnTime).OnComplete([self] {
        if (self) self->SetEnabled(false);
    });
}

void CameraMovement::ResetCameraRotation() {
    Tweens::KillTarget(&transform());
    TransformTweens::Rotate(transform(), startRot, kResetRotationTime);
}
