#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

class SplineComputer;

// A jump pad's target. Its "Jump Zone" trigger is a child of this object: a runner that enters it
// flies to taregtPosition in a tenth of a second per unit of distance, and its path follower is carried
// to targetPercent meanwhile.
class JumpPad final : public Behaviour {
public:
    Vector3 taregtPosition;        // world point where the jump lands
    float targetPercent = 0.0f;    // level path percent (0–1) where the runner resumes
    Ref<SplineComputer> mySpline;  // the level's path
    // Optional: a marker at the landing point. Levels are built before they are put in place, so when
    // it is set taregtPosition is read from it as the pad first becomes active.
    Ref<GameObject> targetMarker;

protected:
    void Start() override {
        if (GameObject* marker = targetMarker.get()) taregtPosition = marker->transform().position();
    }
};
