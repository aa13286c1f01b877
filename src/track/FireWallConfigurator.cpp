#include "FireWallConfigurator.h"
#include "HazardTweens.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleEmitter.h"
#include <functional>

void FireWallConfigurator::Start() { StartCoroutine(FireCycle()); }

Routine FireWallConfigurator::FireCycle() {
    for (;;) {
        if (configs.empty() || step <= 0.0f) co_return;  // nothing to burn, or a pattern without time
        for (size_t i = 0; i < configs.size(); ++i) {
            for (const WallsConfig& config : configs) {
                for (const Flamethrower& thrower : config.throwers) SetFire(thrower, false);
            }
            for (const Flamethrower& thrower : configs[i].throwers) SetFire(thrower, true);
            co_await WaitForSeconds(step);
        }
    }
}

void FireWallConfigurator::SetFire(const Flamethrower& thrower, bool on) {
    if (thrower.fire) thrower.fire->rateOverTime = on ? kFlameRate : 0.0f;
    if (!thrower.fireTrigger) return;
    // One call per state, each holding only the trigger's reference: small enough to be kept without
    // an allocation, as a flame switches every few seconds.
    std::function<void()> call;
    if (on) {
        call = [trigger = thrower.fireTrigger] {
            if (trigger) trigger->SetEnabled(true);
        };
    } else {
        call = [trigger = thrower.fireTrigger] {
            if (trigger) trigger->SetEnabled(false);
        };
    }
    HazardTweens::DelayedCall(kTriggerLag, std::move(call), thrower.fireTrigger->gameObject().handle());
}
