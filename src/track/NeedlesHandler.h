#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"

// A row of needles that shoots from the right wall to the left one, turns about, and shoots back, for
// ever. With T = totalTime and P = extraPauseTime the needles cross over 0.4 T, turn 0.1 T + P later,
// start back at P + 0.5 T, turn again 0.1 T after arriving, and the next cycle starts at T + 2 P.
class NeedlesHandler final : public MovingPiece {
public:
    Ref<GameObject> needlesParent;  // the moving row, which carries the cutting colliders
    Ref<GameObject> leftWall;
    Ref<GameObject> rightWall;
    float totalTime = 4.0f;         // seconds of one cycle without the extra pauses
    float extraPauseTime = 0.0f;    // seconds added at each wall (twice per cycle)
    float distance = 0.0f;          // world units between the walls, centred on this object's x

protected:
    void Start() override;

private:
    void PlaceWalls();
    Routine ShootingCycle();
    // Tweens the row's local x to `x` over 0.4 T, then after `hold` seconds turns it to `yaw`.
    void Shoot(float x, float duration, float hold, float yaw);
};
