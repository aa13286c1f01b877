/*
 * Holds the one shared hook set, built on first use.
 */
#include "RunnerHooks.h"
#include "platform/sdk/Services.h"

namespace {
RunnerHooks Defaults() {
    RunnerHooks h;
    h.impact = [](int strength) { Services::Haptics().Pulse(strength); };
    h.vibrate = [] { Services::Haptics().Pulse(RunnerHooks::kHeavy); };
    return h;
}
}  // namespace

RunnerHooks& RunnerHooks::Get() {
    static RunnerHooks hooks = Defaults();
    return hooks;
}

// Overwrites in place: references from Get() stay valid, but hooks already filled in are lost.
void RunnerHooks::Reset() { Get() = Defaults(); }
