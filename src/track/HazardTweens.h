#pragma once
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include <functional>

// The tweens the track's moving pieces use, made on HazardClock's service so that a slow frame moves
// them through its physics steps. The transform presets are the engine's TransformTweens on that
// service: each targets its transform and is linked to its object, so it dies silently with the object. Every tween
// here is linked to an object: the service outlives levels, and nothing may run into a gone one.
struct HazardTweens {
    static Tween Move(Transform& t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& t, float end, float duration);
    static Tween LocalMoveY(Transform& t, float end, float duration);
    static Tween LocalRotateQuaternion(Transform& t, Quaternion end, float duration);
    // onUpdate receives each new value while `link` lives.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate, ObjectHandle link);
    // Calls callback once delay seconds of the pieces' time have passed, unless `link` has gone by then.
    static Tween DelayedCall(float delay, std::function<void()> callback, ObjectHandle link);
};
