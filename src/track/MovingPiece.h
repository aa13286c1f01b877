#pragma once
#include "platform/scene/Behaviour.h"

// A track piece that moves on the HazardClock: its physics step and late update keep the clock going
// (whichever piece drives it), so its tweens on HazardTweens run through a slow frame's steps. A piece
// that also has a physics step of its own calls MovingPiece::FixedUpdate() from it first. A piece that
// turns out to stay still (Moves() false once started) drops out of both lists at its first call.
class MovingPiece : public Behaviour {
protected:
    virtual bool Moves() const { return true; }
    void FixedUpdate() override;
    void LateUpdate() override;
};
