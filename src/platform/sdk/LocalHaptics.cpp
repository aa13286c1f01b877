#include "LocalHaptics.h"

#include <string>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"

LocalHaptics::LocalHaptics(EventLog* log) : _log(log) {}

void LocalHaptics::Pulse(int strength) {
    _pulses.push_back({_now, strength});
    (_log ? *_log : Services::Log()).Append("haptics", "pulse", {{"strength", std::to_string(strength)}});
    if (onPulse) onPulse(strength);
}
