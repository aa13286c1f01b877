#pragma once
#include "platform/scene/Behaviour.h"

// The race opponent. On a level without a race it stays inactive and its steps return at once.
class StringCharacterAI final : public Behaviour {
public:
    bool isPlaying = false;
    int frameSteps = 0;  // frames in which the step ran past its checks (for tests of the dispatcher)

    void _Update();
    void _FixedUpdate();
};
