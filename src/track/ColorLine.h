#pragma once
#include "MovingPiece.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include <memory>
#include <vector>

// A line of yarns: the object's children. When the line first becomes active it gives each yarn one of
// the three yarn materials (the material decides the colour the runner takes) and, if set, starts each
// child moving back and forth between where it stands and its entry of `movementPositions`.
class ColorLine final : public MovingPiece {
public:
    bool isDiamonds = false;   // the children are gems: their materials stay as placed
    bool shouldMove = false;   // the children move back and forth
    float movementTime = 1.0f; // seconds of one pass
    float delay = 0.0f;        // seconds between the starts of successive children
    std::vector<Vector3> movementPositions;  // world-space far end of each child's movement, in child order
    std::vector<std::shared_ptr<Material>> materials;  // yarn materials; entries 0–2 are used
    int yarnCount = 0;         // the number of children, set when the colours are chosen

    // Puts a random one of materials 0–2 on the first mesh renderer of each child (or below it):
    // index 1 about half of the time, 0 and 2 a quarter each. Does nothing for a line of gems.
    void RandomizeColors();

protected:
    void Start() override;
    bool Moves() const override { return shouldMove; }

private:
    void StartMoving();
};
