#include "Hammer.h"
#include "HazardTweens.h"

void Hammer::Start() { StartCoroutine(HitCycle()); }

Routine Hammer::HitCycle() {
    for (;;) {
        // Quaternion tweens take the short way: the two poses are 69° apart about z.
        HazardTweens::LocalRotateQuaternion(transform(), Quaternion::Euler(0.0f, 180.0f, kRaised), 2.0f);
        co_await WaitForSeconds(2.0f);
        HazardTweens::LocalRotateQuaternion(transform(), Quaternion::Euler(0.0f, 180.0f, kStruck), 0.5f)
            .SetEase(Ease::OutBounce);
        co_await WaitForSeconds(1.0f);
    }
}
