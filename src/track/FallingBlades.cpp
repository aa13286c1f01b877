#include "FallingBlades.h"
#include "HazardTweens.h"

void FallingBlades::Start() { StartCoroutine(BladeCycle()); }

void FallingBlades::OnDestroy() { StopAllCoroutines(); }

Routine FallingBlades::BladeCycle() {
    for (;;) {
        if (!leftBlade || !rightBlade) co_return;
        Lift(*leftBlade, 0.0f);
        Lift(*rightBlade, 1.5f);
        co_await WaitForSeconds(3.0f);
    }
}

void FallingBlades::Lift(GameObject& blade, float delay) {
    Transform* t = &blade.transform();
    HazardTweens::LocalMoveY(*t, kTop, 2.0f).SetDelay(delay).OnComplete([t] {
        // The drop is stepped with physics so the blade's collider lands in step with the runner.
        HazardTweens::LocalMoveY(*t, 0.0f, 0.55f).SetEase(Ease::OutBounce).SetUpdateType(UpdateType::Fixed);
    });
}
