/*
 * Forwards the static tween calls to one TweenService, which the first call to Service() creates
 * and later calls share. No tween state is held here, so what a call starts, kills or queries
 * always lives in that service.
 */
#include "Tweens.h"

TweenService& Tweens::Service() {
    // Never destroyed, so no exit handler can take it away from objects that still use it;
    // MainLoop::Shutdown() empties the engine in a fixed order instead.
    static TweenService& service = *new TweenService;
    // The static is a reference to a heap object, so at exit only the reference goes and no
    // destructor runs.
    return service;
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, bool fadeOut) {
    // Both callbacks arrive by value and are moved on, which spares a second copy of whatever they
    // captured.
    return Service().Shake(std::move(getter), std::move(setter), duration, strength, vibrato, fadeOut);
}
Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    float strength, int vibrato, bool fadeOut) {
    return Service().Shake(std::move(getter), std::move(setter), duration, strength, vibrato, fadeOut);
}
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    return Service().DelayedCall(delay, std::move(callback), ignoreTimeScale);
}
::Sequence Tweens::Sequence() { return Service().Sequence(); }

int Tweens::Kill(int id, bool complete) { return Service().Kill(id, complete); }
int Tweens::KillTarget(const void* target, bool complete) { return Service().KillTarget(target, complete); }
int Tweens::KillAll(bool complete) { return Service().KillAll(complete); }
bool Tweens::IsTweening(int id) { return Service().IsTweening(id); }
// A literal 0 picks the int overload and nullptr this one.
bool Tweens::IsTweening(const void* target) { return Service().IsTweening(target); }

void Tweens::Update(UpdateType type, float scaledDt, float unscaledDt) {
    Service().Update(type, scaledDt, unscaledDt);
}
void Tweens::Reset() { Service().Reset(); }
