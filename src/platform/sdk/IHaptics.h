#pragma once

// The device's vibration motor. `strength` is the caller's intensity level; larger is stronger. The
// player's vibration setting switches the motor off as a whole: while disabled, pulses are dropped.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Pulse(int strength) = 0;
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }  // real seconds of the frame just run

    void SetEnabled(bool on) { _enabled = on; }
    bool Enabled() const { return _enabled; }

private:
    bool _enabled = true;
};
