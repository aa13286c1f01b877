/*
 * Splits the turn between FixedUpdate and Update by HazardClock's shares; at speed 1, half a
 * second turns it 5 degrees.
 */
#include "FanHandler.h"
#include "HazardClock.h"

void FanHandler::FixedUpdate() {
    MovingPiece::FixedUpdate();
    if (const float share = HazardClock::StepShare(*this); share > 0.0f) Spin(share);
}

void FanHandler::Update() { Spin(HazardClock::FrameShare(*this)); }

void FanHandler::Spin(float seconds) { transform().Rotate(Vector3::forward(), 10.0f * speed * seconds, Space::Self); }
