#pragma once
#include "MovingPiece.h"

// A circular saw sliding to and fro along its local x while its blade (the first child) spins.
class SawHandler final : public MovingPiece {
public:
    float reach = 0.0f;     // local x of the far end of the travel
    float speed = 1.0f;     // seconds for one pass
    float rotSpeed = 1.0f;  // the blade turns −10 × rotSpeed degrees per second about its forward axis

protected:
    void Start() override;   // starts the endless ping-pong of local x
    void FixedUpdate() override;  // a long frame's share of the blade's turn (HazardClock)
    void Update() override;       // the rest of the frame's turn

private:
    void Spin(float seconds);
};
