/*
 * Builds tweens on the service from HazardClock::Tweens(), so they advance when HazardClock
 * updates that service. The transform presets hand it to TransformTweens as the last argument.
 * Value and DelayedCall ask the service directly, so they attach the link themselves, which ties
 * the callback's life to the linked object.
 */
#include "HazardTweens.h"
#include "HazardClock.h"
#include "platform/scene/TransformTweens.h"

Tween HazardTweens::Move(Transform& t, Vector3 end, float duration) {
    return TransformTweens::Move(t, end, duration, HazardClock::Tweens());
}

Tween HazardTweens::LocalMoveX(Transform& t, float end, float duration) {
    return TransformTweens::LocalMoveX(t, end, duration, HazardClock::Tweens());
}
Tween HazardTweens::LocalMoveY(Transform& t, float end, float duration) {
    return TransformTweens::LocalMoveY(t, end, duration, HazardClock::Tweens());
}

Tween HazardTweens::LocalRotateQuaternion(Transform& t, Quaternion end, float duration) {
    return TransformTweens::LocalRotateQuaternion(t, end, duration, HazardClock::Tweens());
}

Tween HazardTweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate, ObjectHandle link) {
    return HazardClock::Tweens().Value(from, to, duration, std::move(onUpdate)).SetLink(link);
}

Tween HazardTweens::DelayedCall(float delay, std::function<void()> callback, ObjectHandle link) {
    return HazardClock::Tweens().DelayedCall(delay, std::move(callback)).SetLink(link);
}
