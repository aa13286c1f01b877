#include "FeverEffect.h"

void FeverEffect::Start() { ReserveScratch(); }

void FeverEffect::FixedUpdate() {
    if (forceStop) return;
    if (canEmit) {
        StepEmitting();
    } else if (stringEffect) {
        CutOff();
    }
    EndStep();
}

// The first two points read the gradient at the step itself, not at step × 0.125.
SplinePoint FeverEffect::FirstPoint() { return PointHere(ropeGradient.Evaluate(static_cast<float>(steps))); }

SplinePoint FeverEffect::NextPoint() {
    const SplinePoint p = PointHere(ropeGradient.Evaluate(static_cast<float>(steps) * kColorStepTime));
    // The colour moves on with every point written, whether or not it gets a node.
    steps = steps + 1 > 7 ? 0 : steps + 2;
    return p;
}
