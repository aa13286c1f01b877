#pragma once

// The device's vibration motor. `strength` is the caller's intensity level; larger is stronger.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Pulse(int strength) = 0;
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }  // real seconds of the frame just run
};
