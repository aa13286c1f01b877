#pragma once
#include "body/BodyOwner.h"

// The race opponent. On a level without a race it stays inactive and its steps return at once.
class StringCharacterAI final : public BodyOwner {
public:
    bool isPlaying = false;
    int frameSteps = 0;  // frames in which the step ran past its checks (for tests of the dispatcher)
    float scaleTarget = 0.0f;  // growth target: lowered by every part its listeners tear

    void _Update();
    void _FixedUpdate();

    // A torn part costs growth: scaleTarget −0.2, never below 0.
    void DecressScale() override;
    // The opponent never rides the motorcycle.
    void GetRidOfBike(bool /*destroyStrings*/) override {}
};
