#pragma once
#include "MovingPiece.h"
#include "platform/scene/Ref.h"

// Turns `pivot` about its own up axis: 359 × rotationSpeed degrees per second of scaled time.
class RoundSpiral final : public MovingPiece {
public:
    float rotationSpeed = 0.25f;
    Ref<GameObject> pivot;  // the object that turns

protected:
    void FixedUpdate() override;  // a long frame's share of the turn (HazardClock)
    void Update() override;       // the rest of the frame's turn

private:
    void Turn(float seconds);
};
