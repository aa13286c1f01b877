/*
 * Holds the one shared set of hooks, built on first use with only the heavy vibration filled in.
 */
#include "BodyHooks.h"
#include "platform/sdk/Services.h"

namespace {
BodyHooks Defaults() {
    BodyHooks h;
    h.heavyImpact = [] { Services::Haptics().Pulse(BodyHooks::kHeavyStrength); };
    return h;
}
}  // namespace

BodyHooks& BodyHooks::Get() {
    static BodyHooks hooks = Defaults();
    return hooks;
}

void BodyHooks::Reset() { Get() = Defaults(); }
