#include "HazardTweens.h"
#include "HazardClock.h"

namespace {
Tween Bind(Tween tw, Transform& t) { return tw.SetTarget(&t).SetLink(t.gameObject().handle()); }

template <int Axis>
Tween LocalAxis(Transform& t, float end, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->localPosition()[Axis]; };
    auto set = [p](float v) {
        Vector3 pos = p->localPosition();
        pos[Axis] = v;
        p->SetLocalPosition(pos);
    };
    return Bind(HazardClock::Tweens().To(get, set, end, duration), t);
}
}  // namespace

Tween HazardTweens::Move(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return Bind(HazardClock::Tweens().To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration), t);
}

Tween HazardTweens::LocalMoveX(Transform& t, float end, float duration) { return LocalAxis<0>(t, end, duration); }
Tween HazardTweens::LocalMoveY(Transform& t, float end, float duration) { return LocalAxis<1>(t, end, duration); }

Tween HazardTweens::LocalRotateQuaternion(Transform& t, Quaternion end, float duration) {
    Transform* p = &t;
    return Bind(HazardClock::Tweens().To([p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); }, end, duration), t);
}

Tween HazardTweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate, ObjectHandle link) {
    return HazardClock::Tweens().Value(from, to, duration, std::move(onUpdate)).SetLink(link);
}

Tween HazardTweens::DelayedCall(float delay, std::function<void()> callback, ObjectHandle link) {
    return HazardClock::Tweens().DelayedCall(delay, std::move(callback)).SetLink(link);
}
