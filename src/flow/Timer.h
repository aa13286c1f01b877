#pragma once
#include "platform/scene/Behaviour.h"

// Counts whole seconds of real time, so a paused or slowed game still counts one per real second.
class Timer final : public Behaviour {
public:
    static inline Timer* agent = nullptr;
    int seconds = 0;

    void StartTimer();
    void StopTimer();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine Count();
};
