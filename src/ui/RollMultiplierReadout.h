#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class FinishScript;
class TextLabel;

// During the final roll the HUD's score readout shows the multiplier of the last tile the ball has
// lit ("x4.0") instead of the score, which does not change until the roll ends; the score comes back
// with the win's score sequence. Before the first tile lights the readout keeps the score.
class RollMultiplierReadout final : public Behaviour {
public:
    Ref<TextLabel> readout;  // scene setting: the HUD's score text

protected:
    void LateUpdate() override;

private:
    Ref<FinishScript> _tiles;  // the level's tiles, found when the roll starts
    bool _searched = false;
    int _shown = 0;            // tiles lit when the readout was last written
};
