#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class StringPart;

// The player's runner. Its per-frame and per-step work is driven by GlobalUpdateManager.
class StringCharacter final : public Behaviour {
public:
    // A group of the body's string parts (the runner's groups, the motorcycle's, its health listener's).
    struct PartsGroup {
        std::vector<Ref<StringPart>> groupParts;
    };

    static inline bool isFever = false;  // shared by every body: hazards are knocked away, not cutting
    bool isInvincible = false;           // hazards do not cut this runner

    bool isPlaying = false;

    // The main menu's start control: switches to the gameplay screen and reports the level started.
    void StartPlaying();

    // Bonus levels in A/B group B start on the motorcycle.
    void StartWithMoto();

    void _Update();
    void _FixedUpdate();
};
