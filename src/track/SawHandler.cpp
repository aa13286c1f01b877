/*
 * One endless tween carries the saw to and fro, while the blade's spin is added in time shares
 * from FixedUpdate and Update.
 */
#include "SawHandler.h"
#include "HazardClock.h"
#include "HazardTweens.h"

void SawHandler::Start() { HazardTweens::LocalMoveX(transform(), reach, speed).SetLoops(-1, LoopType::Yoyo); }

void SawHandler::FixedUpdate() {
    MovingPiece::FixedUpdate();
    if (const float share = HazardClock::StepShare(*this); share > 0.0f) Spin(share);
}

void SawHandler::Update() { Spin(HazardClock::FrameShare(*this)); }

void SawHandler::Spin(float seconds) {
    // Without a child there is no blade to turn.
    if (transform().childCount() == 0) return;
    transform().GetChild(0)->Rotate(Vector3::forward(), -10.0f * rotSpeed * seconds, Space::Self);
}
