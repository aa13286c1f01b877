#pragma once
#include "MovingPiece.h"

// Turns its object about its own forward (z) axis, whatever the name says: `speed` degrees per second
// of scaled time.
class RotateByY final : public MovingPiece {
public:
    float speed = -60.0f;

protected:
    void FixedUpdate() override;  // a long frame's share of the turn (HazardClock)
    void Update() override;       // the rest of the frame's turn

private:
    void Turn(float seconds);
};
