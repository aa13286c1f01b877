#include "Scrissor.h"
#include "HazardTweens.h"

namespace {
constexpr float kOpenAngle = 13.159f;  // degrees about the blades' z
constexpr float kSlideTop = 11.07f;    // local y of the slide's far end
}  // namespace

void Scrissor::Start() {
    StartCoroutine(ScissorCycle());
    if (moveLeftRight) SlideCycle();
}

Routine Scrissor::ScissorCycle() {
    for (;;) {
        const float speed = moveSpeed;
        if (a && b) {
            Transform* ta = &a->transform();
            Transform* tb = &b->transform();
            HazardTweens::LocalRotateQuaternion(*ta, Quaternion::Euler(0.0f, 180.0f, 0.0f), 1.0f / speed)
                .OnComplete([this, speed] {
                    // The blades hang below this object, so the tween (and this call) go with them; a
                    // call holding only this and the speed is kept without an allocation.
                    if (!a || !b) return;
                    HazardTweens::LocalRotateQuaternion(a->transform(), Quaternion::Euler(0.0f, 180.0f, kOpenAngle), 0.3f / speed);
                    HazardTweens::LocalRotateQuaternion(b->transform(), Quaternion::Euler(0.0f, 0.0f, kOpenAngle), 0.3f / speed);
                });
            HazardTweens::LocalRotateQuaternion(*tb, Quaternion::Euler(0.0f, 0.0f, 0.0f), 1.0f / speed);
        }
        co_await WaitForSeconds(1.3f / speed);
    }
}

void Scrissor::SlideCycle() {
    if (transform().childCount() == 0) return;
    Transform* slider = transform().GetChild(0);
    const float half = 3.0f / moveSpeed;
    const Ref<Scrissor> self(this);
    HazardTweens::LocalMoveY(*slider, kSlideTop, half).SetEase(Ease::InOutQuad).OnComplete([self, slider, half] {
        HazardTweens::LocalMoveY(*slider, 0.0f, half).SetEase(Ease::InOutQuad).OnComplete([self, slider] {
            slider->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 0.0f));
            if (self) self->SlideCycle();
        });
        slider->SetLocalRotation(Quaternion::Euler(180.0f, 0.0f, 0.0f));
    });
}
