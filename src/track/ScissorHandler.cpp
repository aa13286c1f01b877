#include "ScissorHandler.h"
#include "platform/scene/Debug.h"
#include "HazardTweens.h"

namespace {
// Blade poses about the blade's z: open at rest, shut at the end of the stroke (degrees).
constexpr float kOpen = -15.0f;
constexpr float kShut = 15.0f;
}  // namespace

void ScissorHandler::Start() {
    transform().SetLocalScale(Vector3(size, size, size));
    StartCoroutine(CutCycle((10.0f - speed) / 5.0f));
}

Routine ScissorHandler::CutCycle(float pause) {
    for (;;) {
        if (rightBlade) RotateBlade(*rightBlade, 0.0f);
        if (leftBlade) RotateBlade(*leftBlade, 180.0f);
        Debug::Log("Animation playing...");
        co_await WaitForSeconds(pause + 10.0f - speed);
    }
}

void ScissorHandler::RotateBlade(GameObject& blade, float yaw) {
    // Quaternion tweens take the short way; both poses are a 30° turn apart about the blade's z.
    const float span = 10.0f - speed;
    Transform* t = &blade.transform();
    HazardTweens::LocalRotateQuaternion(*t, Quaternion::Euler(0.0f, yaw, kShut), span * 0.5f)
        .SetEase(Ease::InBack)
        .OnComplete([t, span, yaw] {
            // Small calls (a pointer and two numbers) are kept without an allocation; the link is the
            // blade's object, whose transform this is.
            HazardTweens::DelayedCall(span / 10.0f, [t, span, yaw] {
                HazardTweens::LocalRotateQuaternion(*t, Quaternion::Euler(0.0f, yaw, kOpen), 0.3f * span)
                    .SetEase(Ease::InOutQuad);
            }, t->gameObject().handle());
        });
}

void ScissorHandler::ResetRotation() {
    if (rightBlade) rightBlade->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, kOpen));
    if (leftBlade) leftBlade->transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, kOpen));
}
