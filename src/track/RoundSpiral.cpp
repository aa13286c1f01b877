/*
 * Turns the pivot in shares of time, some in FixedUpdate and the rest in Update, both through
 * Turn.
 */
#include "RoundSpiral.h"
#include "HazardClock.h"

void RoundSpiral::FixedUpdate() {
    MovingPiece::FixedUpdate();
    if (const float share = HazardClock::StepShare(*this); share > 0.0f) Turn(share);
}

void RoundSpiral::Update() { Turn(HazardClock::FrameShare(*this)); }

void RoundSpiral::Turn(float seconds) {
    if (pivot) pivot->transform().Rotate(Vector3::up(), 359.0f * rotationSpeed * seconds, Space::Self);
}
