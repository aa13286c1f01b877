#pragma once
#include "GameObject.h"
#include "platform/tween/Tweens.h"

// Tween presets on transforms. Each tween targets the transform (so Tweens::KillTarget(&transform)
// cancels it) and is linked to its game object, so it dies silently with the object. The moves and
// the quaternion turn run on the game's tween service unless given another (`on`).
struct TransformTweens {
    static Tween Move(Transform& t, Vector3 end, float duration, TweenService& on = Tweens::Service());
    static Tween MoveX(Transform& t, float end, float duration);
    static Tween MoveY(Transform& t, float end, float duration);
    static Tween MoveZ(Transform& t, float end, float duration);
    static Tween LocalMove(Transform& t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& t, float end, float duration, TweenService& on = Tweens::Service());
    static Tween LocalMoveY(Transform& t, float end, float duration, TweenService& on = Tweens::Service());
    static Tween LocalMoveZ(Transform& t, float end, float duration);
    // Euler angles in degrees, driven through each axis, each the short way round from where it starts.
    static Tween Rotate(Transform& t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform& t, Vector3 endEuler, float duration);
    static Tween LocalRotateQuaternion(Transform& t, Quaternion end, float duration, TweenService& on = Tweens::Service());
    static Tween Scale(Transform& t, Vector3 end, float duration);
    static Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }
    static Tween ScaleX(Transform& t, float end, float duration);
    static Tween ScaleY(Transform& t, float end, float duration);
    static Tween ScaleZ(Transform& t, float end, float duration);
    static Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10);
    static Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10);
    static Tween ShakeScale(Transform& t, float duration, float strength, int vibrato = 10);
    static Tween PunchScale(Transform& t, Vector3 punch, float duration);
};
