#pragma once
#include "TweenService.h"

// The game's tweening service: one TweenService behind static calls, as the game's code calls it. Both
// tweening services the game talks to are this one, so "cancel every tween of both" is KillAll().
// See TweenService for the order and safety rules.
class Tweens {
public:
    static TweenService& Service();

    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, TweenValueOf<Getter> endValue, float duration) {
        return Service().To(std::move(getter), std::move(setter), endValue, duration);
    }
    static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
    static Tween Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
    static Tween Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate);
    static Tween Value(Quaternion from, Quaternion to, float duration, std::function<void(Quaternion)> onUpdate);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, bool fadeOut = true);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       float strength, int vibrato = 10, bool fadeOut = true);
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
    static ::Sequence Sequence();

    static int Kill(int id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(int id);
    static bool IsTweening(const void* target);

    // Called by the engine's loop: Normal once per frame, Fixed once per physics step (both times the
    // fixed step then).
    static void Update(UpdateType type, float scaledDt, float unscaledDt);
    static void Reset();  // for tests
};
