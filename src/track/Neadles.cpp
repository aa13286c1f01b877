/*
 * Runs an endless wave: WaveCycle lowers the needles and gives each holder its own delayed Pop,
 * then sleeps for the period.
 */
#include "Neadles.h"
#include "HazardTweens.h"

void Neadles::Start() { StartCoroutine(WaveCycle()); }

Routine Neadles::WaveCycle() {
    for (;;) {
        for (const Ref<GameObject>& holder : neadles) {
            if (!holder || holder->transform().childCount() == 0) co_return;
            Transform& h = holder->transform();
            Transform& needle = *h.GetChild(0);
            const Vector3 at = needle.localPosition();
            needle.SetLocalPosition(Vector3(at.x, kRetracted, at.z));
            const Vector3 place = h.localPosition();
            // At speed 1 a holder at x −2.8383, z −1.56 waits 0 s, and one a unit further along x
            // waits 0.5 s.
            const float wait = (place.x + 2.8383f + place.z + 1.56f) / (2.0f * speed);
            HazardTweens::DelayedCall(wait, [holder] { Pop(holder); }, holder.handle());
        }
        co_await WaitForSeconds(delay);
    }
}

void Neadles::Pop(const Ref<GameObject>& holder) {
    if (!holder || holder->transform().childCount() == 0) return;
    Transform* needle = holder->transform().GetChild(0);
    // The raw needle pointer is usable in the completion because the tween is linked to the
    // needle's object and dies with it.
    HazardTweens::LocalMoveY(*needle, kRaised, 0.5f).OnComplete([needle] {
        HazardTweens::LocalMoveY(*needle, kRetracted, 0.5f);
    });
}
