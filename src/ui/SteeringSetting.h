#pragma once
#include "platform/scene/Behaviour.h"

class TextLabel;

// The settings panel's STEERING control: − and + step the player's share of the runner's steering gain
// by 10 percent, from 50 to 200, saved under "STEER_SENSITIVITY" and applied to every runner at once
// (StringCharacter::steeringScale).
class SteeringSetting final : public Behaviour {
public:
    static constexpr int kStep = 10;

    Ref<TextLabel> valueText;  // "STEERING 100%"

    // Reads the saved percent, or `defaultPercent` when the player never set one, into the runners'
    // steering. The scene calls it when it is built, before the panel is ever opened.
    static void Load(int defaultPercent);
    static int Percent();
    // One step down (−1) or up (+1); the end of the range holds.
    void Step(int direction);

protected:
    void Start() override { Show(); }

private:
    static void Apply(int percent);
    void Show() const;
    static inline int _percent = 100;
};
