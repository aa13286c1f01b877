/*
 * Builds tweens that read and write a transform through small getter and setter closures. Each
 * preset picks the property and the space, hands the closures to a tween service, and passes the
 * result through Bind. The setters go through Transform's own setters, so every step marks the
 * subtree stale and changes its version. World-space presets convert through the parent at each
 * write, while local ones ride along with it.
 */
#include "TransformTweens.h"
#include "platform/math/Mathf.h"

namespace {
// The closures hold a bare pointer to the transform, so the link to the game object's handle
// matters: it ties the tween's life to the object that owns that pointer.
Tween Bind(Tween tw, Transform& t) { return tw.SetTarget(&t).SetLink(t.gameObject().handle()); }

// Axis is 0, 1 or 2 for x, y or z, fixed at compile time, and `local` chooses the space for both
// reading and writing.
template <int Axis>
Tween AxisTween(Transform& t, float end, float duration, bool local, TweenService& on = Tweens::Service()) {
    Transform* p = &t;
    auto get = [p, local] { return (local ? p->localPosition() : p->position())[Axis]; };
    auto set = [p, local](float v) {
        // The whole vector is read again at each step and one axis replaced, so tweens on
        // different axes can run together. At (1, 2, 3), writing x = 5 gives (5, 2, 3) with
        // whatever y and z hold at that moment.
        Vector3 pos = local ? p->localPosition() : p->position();
        pos[Axis] = v;
        if (local) {
            p->SetLocalPosition(pos);
        } else {
            p->SetPosition(pos);
        }
    };
    return Bind(on.To(get, set, end, duration), t);
}

// The same read, replace and write pattern on the local scale; there is no world variant, as the
// world scale is only derived.
template <int Axis>
Tween ScaleAxis(Transform& t, float end, float duration) {
    Transform* p = &t;
    auto get = [p] { return p->localScale()[Axis]; };
    auto set = [p](float v) {
        Vector3 s = p->localScale();
        s[Axis] = v;
        p->SetLocalScale(s);
    };
    return Bind(Tweens::To(get, set, end, duration), t);
}
}  // namespace

Tween TransformTweens::Move(Transform& t, Vector3 end, float duration, TweenService& on) {
    Transform* p = &t;
    // The end is a world point: SetPosition uses the parent's current pose at each step, so the
    // path holds even while the parent moves.
    return Bind(on.To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration), t);
}
Tween TransformTweens::MoveX(Transform& t, float end, float duration) { return AxisTween<0>(t, end, duration, false); }
Tween TransformTweens::MoveY(Transform& t, float end, float duration) { return AxisTween<1>(t, end, duration, false); }
Tween TransformTweens::MoveZ(Transform& t, float end, float duration) { return AxisTween<2>(t, end, duration, false); }

Tween TransformTweens::LocalMove(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    // Relative to the parent, so a moving parent carries the whole path with it.
    return Bind(Tweens::To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration), t);
}
Tween TransformTweens::LocalMoveX(Transform& t, float end, float duration, TweenService& on) {
    return AxisTween<0>(t, end, duration, true, on);
}
Tween TransformTweens::LocalMoveY(Transform& t, float end, float duration, TweenService& on) {
    return AxisTween<1>(t, end, duration, true, on);
}
Tween TransformTweens::LocalMoveZ(Transform& t, float end, float duration) { return AxisTween<2>(t, end, duration, true); }

namespace {
// The start angles as seen from the end: each axis within 180 degrees of its end value, so the turn
// takes the short way whatever range the angles are written in (-15 and 345 are the same start).
Vector3 NearestStart(const Vector3& current, const Vector3& end) {
    // From 350 to 10 the difference is +20, so the start becomes -10 and the turn covers 20
    // degrees instead of 340. It also means a whole turn cannot be asked for: from 0 to 360 the
    // start becomes 360 and nothing moves.
    return {end.x - Mathf::DeltaAngle(current.x, end.x), end.y - Mathf::DeltaAngle(current.y, end.y),
            end.z - Mathf::DeltaAngle(current.z, end.z)};
}
}  // namespace

Tween TransformTweens::Rotate(Transform& t, Vector3 endEuler, float duration) {
    Transform* p = &t;
    // The getter shifts the start next to the end value, so plain interpolation of the three
    // numbers is enough; the setter then writes them as world angles.
    return Bind(Tweens::To([p, endEuler] { return NearestStart(p->eulerAngles(), endEuler); },
                           [p](Vector3 e) { p->SetEulerAngles(e); }, endEuler, duration),
                t);
}

Tween TransformTweens::LocalRotate(Transform& t, Vector3 endEuler, float duration) {
    Transform* p = &t;
    return Bind(Tweens::To([p, endEuler] { return NearestStart(p->localEulerAngles(), endEuler); },
                           [p](Vector3 e) { p->SetLocalEulerAngles(e); }, endEuler, duration),
                t);
}

Tween TransformTweens::LocalRotateQuaternion(Transform& t, Quaternion end, float duration, TweenService& on) {
    Transform* p = &t;
    // Works on the quaternion directly, with no Euler angles and so no NearestStart.
    // SetLocalRotation normalizes each value it is given.
    return Bind(on.To([p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); }, end, duration), t);
}

Tween TransformTweens::Scale(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return Bind(Tweens::To([p] { return p->localScale(); }, [p](Vector3 s) { p->SetLocalScale(s); }, end, duration), t);
}
Tween TransformTweens::ScaleX(Transform& t, float end, float duration) { return ScaleAxis<0>(t, end, duration); }
Tween TransformTweens::ScaleY(Transform& t, float end, float duration) { return ScaleAxis<1>(t, end, duration); }
Tween TransformTweens::ScaleZ(Transform& t, float end, float duration) { return ScaleAxis<2>(t, end, duration); }

Tween TransformTweens::ShakePosition(Transform& t, float duration, float strength, int vibrato) {
    Transform* p = &t;
    // Shakes the local position, so an object carried by its parent keeps following it during the
    // shake.
    return Bind(Tweens::Shake([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, duration, strength, vibrato), t);
}
Tween TransformTweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato) {
    Transform* p = &t;
    // The angles are used as they are read, since a shake has no end value for NearestStart to
    // work from.
    return Bind(Tweens::Shake([p] { return p->localEulerAngles(); }, [p](Vector3 e) { p->SetLocalEulerAngles(e); }, duration, strength, vibrato), t);
}
Tween TransformTweens::ShakeScale(Transform& t, float duration, float strength, int vibrato) {
    Transform* p = &t;
    return Bind(Tweens::Shake([p] { return p->localScale(); }, [p](Vector3 s) { p->SetLocalScale(s); }, duration, strength, vibrato), t);
}

Tween TransformTweens::PunchScale(Transform& t, Vector3 punch, float duration) {
    Transform* p = &t;
    // Read when the preset is called, which fixes the peak there and then. With scale 1, punch 0.2
    // and duration 0.4, the scale takes 0.2 to reach 1.2 and another 0.2 to come back.
    const Vector3 base = t.localScale();
    // Out to base + punch and back once: a yoyo of two halves.
    return Bind(Tweens::To([p] { return p->localScale(); }, [p](Vector3 s) { p->SetLocalScale(s); }, base + punch, duration * 0.5f)
                    .SetLoops(2, LoopType::Yoyo),
                t);
}
