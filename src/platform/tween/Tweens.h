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
    template <class From, class OnUpdate>
    static Tween Value(From from, From to, float duration, OnUpdate onUpdate) {
        return Service().Value(from, to, duration, std::move(onUpdate));
    }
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
