#pragma once
#include <functional>
#include <vector>

#include "platform/sdk/IHaptics.h"

class EventLog;

struct HapticPulse {
    double t = 0.0;  // seconds since start, from Tick
    int strength = 0;
};

// Records every pulse with its time and passes it on to `onPulse`, where a front end drives gamepad
// rumble when one is connected. Pulses are also written to the event log as "haptics".
class LocalHaptics final : public IHaptics {
public:
    explicit LocalHaptics(EventLog* log = nullptr);  // `log` null: the log installed in Services

    void Pulse(int strength) override;
    void Tick(float unscaledSeconds) override { _now += unscaledSeconds; }

    const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    void ClearPulses() { _pulses.clear(); }

    std::function<void(int strength)> onPulse;

private:
    EventLog* _log = nullptr;
    double _now = 0.0;
    std::vector<HapticPulse> _pulses;
};
