#include "RotateByY.h"
#include "HazardClock.h"

void RotateByY::FixedUpdate() {
    MovingPiece::FixedUpdate();
    if (const float share = HazardClock::StepShare(*this); share > 0.0f) Turn(share);
}

void RotateByY::Update() { Turn(HazardClock::FrameShare(*this)); }

// Adding to the local Euler z is a turn about the object's own z axis (z is applied first).
void RotateByY::Turn(float seconds) { transform().Rotate(Vector3::forward(), speed * seconds, Space::Self); }
