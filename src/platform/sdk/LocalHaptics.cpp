#include "LocalHaptics.h"

#include <string>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"


LocalHaptics::LocalHaptics(EventLog* /*log*/, size_t keepLast) : _keepLast(keepLast == 0 ? 1 : keepLast) {
    _pulses.reserve(_keepLast);
}

// A pulse comes with nearly every pickup, so it is kept in memory only (the newest `keepLast`), never in
// the event log: recording one costs no allocation. A disabled motor records nothing.
void LocalHaptics::Pulse(int strength) {
    if (!Enabled()) return;
    if (_pulses.size() == _keepLast) _pulses.erase(_pulses.begin(), _pulses.begin() + static_cast<long>(_keepLast / 2 + 1));
    _pulses.push_back({_now, strength});
    if (onPulse) onPulse(strength);
}
