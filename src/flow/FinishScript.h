#pragma once
#include "platform/math/Gradient.h"
#include "platform/scene/Behaviour.h"
#include <string>
#include <vector>

// The row of multiplier tiles on the final roll's runway. At start every tile is greyed (the luma of
// its lit colour) and labelled with its multiplier; each frame the next tile lights in its colour once
// the runner comes within 3 units of it.
class FinishScript final : public Behaviour {
public:
    static constexpr float kTileStep = 0.3448276f;  // 10/29: thirty tiles run from x1.0 to x11.0
    static constexpr float kLightAhead = 3.0f;      // units before a tile at which it lights
    static constexpr float kPastMulti = 20.0f;      // currentMulti once the runner is past the last tile

    // Scene settings. Each tile's first child is its coloured surface; a WorldText among its children
    // shows its multiplier.
    std::vector<Ref<GameObject>> chuncks;  // the tiles in running order
    Gradient disabledGradient;             // not read
    Gradient enabledGradient;              // colours of lit tiles, tile i at i / n
    Ref<GameObject> player;                // the runner; when empty, the level manager's runner at start

    int currentBonusIndex = 0;       // the next tile to light
    float currentMulti = 1.0f;
    float currentPlayerTarget = 0.0f;  // world z at which the next tile lights

    float multiplier() const { return currentMulti - kTileStep; }
    // "x1.0" for tile 0, then 1 + i × 10/29 with one decimal.
    static std::string TileLabel(int index);

protected:
    void Start() override;   // greys and labels the tiles
    void Update() override;  // lights the tiles the runner reaches
};
