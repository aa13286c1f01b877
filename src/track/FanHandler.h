#pragma once
#include "MovingPiece.h"

// A fan that spins about its own forward axis: 10 × speed degrees per second of scaled time.
class FanHandler final : public MovingPiece {
public:
    float speed = 1.0f;  // spin factor; negative spins the other way

protected:
    void FixedUpdate() override;  // a long frame's share of the spin (HazardClock)
    void Update() override;       // the rest of the frame's spin

private:
    void Spin(float seconds);
};
