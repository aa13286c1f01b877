#pragma once
#include "platform/scene/Behaviour.h"

// Halves the control points of the spline path on its own object once, when it first becomes active:
// it keeps points 0, 2, 4, … With an odd count the last point is one of those kept, so the path still
// ends where it ended; with an even count the last point is dropped.
class StringOptimizer final : public Behaviour {
protected:
    void Start() override;
};
