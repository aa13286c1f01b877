#include "MovingPiece.h"
#include "HazardClock.h"

void MovingPiece::FixedUpdate() {
    if (!Moves()) {
        Behaviour::FixedUpdate();  // off the physics step's list
        return;
    }
    HazardClock::Step(*this);
}

void MovingPiece::LateUpdate() {
    if (!Moves()) {
        Behaviour::LateUpdate();  // off the late update's list
        return;
    }
    HazardClock::Frame(*this);
}
