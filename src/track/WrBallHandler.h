#pragma once
#include "MovingPiece.h"

// A wrecking ball swinging on its pivot (this object) about the pivot's forward axis: from −reach / 2 to
// +reach / 2 degrees and back, one swing every `time` s, in-out-cubic.
class WrBallHandler final : public MovingPiece {
public:
    float time = 1.0f;   // seconds for one swing
    float reach = 0.0f;  // total swing angle, degrees

protected:
    void Start() override;
};
