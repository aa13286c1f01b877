#pragma once
#include "platform/scene/Behaviour.h"

// The player's runner. Its per-frame and per-step work is driven by GlobalUpdateManager.
class StringCharacter final : public Behaviour {
public:
    bool isPlaying = false;

    // The main menu's start control: switches to the gameplay screen and reports the level started.
    void StartPlaying();

    // Bonus levels in A/B group B start on the motorcycle.
    void StartWithMoto();

    void _Update();
    void _FixedUpdate();
};
