#pragma once
#include "LooseStringEmitter.h"
#include "platform/math/Gradient.h"

// The fever trail: a continuous loose string of many colours, drawn the way a string emitter draws
// loose yarn (LooseStringEmitter) but with no string part behind it. Each new point takes the next
// colour step of `ropeGradient`, so consecutive points cycle through its times 0, 0.25, 0.5, 0.75 and 1.
// Unlike a part's loose string, the trail keeps the thickness it started with.
//
// It trails string whenever its object is active, canEmit is set and forceStop is clear; nothing else
// drives it. Deactivating the object leaves the current string where it is; once active again the
// effect goes on adding points to that same string.
class FeverEffect final : public LooseStringEmitter {
public:
    static constexpr float kColorStepTime = 0.125f;  // gradient time of one colour step

    Gradient ropeGradient;  // scene: the colours of the trail
    // Colour step of the next point: 0, 2, 4, 6, 8, then 0 again. The first two points of a string
    // take the gradient at `steps` itself (so its start colour at 0, its end colour otherwise).
    int steps = 0;

protected:
    void Start() override;
    void FixedUpdate() override;

    SplinePoint FirstPoint() override;
    SplinePoint NextPoint() override;
};
