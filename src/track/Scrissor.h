#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"

// Scissors that open and close for ever and, if set, slide their first child up and back along its y.
// All durations are divided by `moveSpeed`; a cycle reads it afresh.
class Scrissor final : public MovingPiece {
public:
    Ref<GameObject> a;             // blade turned to (0, 180, 0) when shut
    Ref<GameObject> b;             // blade turned to (0, 0, 0) when shut
    bool moveLeftRight = false;    // also run the slide cycle
    float moveSpeed = 1.0f;        // must be positive

protected:
    void Start() override;

private:
    // Shut over 1 / moveSpeed s, reopen to 13.159° over 0.3 / moveSpeed s; repeats every 1.3 / moveSpeed s.
    Routine ScissorCycle();
    // The first child to local y 11.07 and back, 3 / moveSpeed s each way (in-out-quad), flipped
    // (180, 0, 0) on the way back and unflipped when home; then again.
    void SlideCycle();
};
