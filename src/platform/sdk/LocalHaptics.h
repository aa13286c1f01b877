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
// rumble when one is connected. The newest `keepLast` pulses are kept.
class LocalHaptics final : public IHaptics {
public:
    explicit LocalHaptics(EventLog* log = nullptr, size_t keepLast = 1024);

    void Pulse(int strength) override;
    void Tick(float unscaledSeconds) override { _now += unscaledSeconds; }

    const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    void ClearPulses() { _pulses.clear(); }

    std::function<void(int strength)> onPulse;

private:
    double _now = 0.0;
    size_t _keepLast;
    std::vector<HapticPulse> _pulses;
};
