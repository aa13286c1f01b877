#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"

// Two blades pulled up slowly and dropped in turn: each rises to local y 5.58 over 2 s and drops back to
// 0 over 0.55 s with a bounce; the right one starts 1.5 s after the left. A cycle starts every 3 s, so
// the right blade's drop (3.5–4.05 s) overlaps the next left rise.
class FallingBlades final : public MovingPiece {
public:
    Ref<GameObject> leftBlade;
    Ref<GameObject> rightBlade;

    static constexpr float kTop = 5.58f;  // local y at the top of the rise

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // A missing blade stops the cycles for good.
    Routine BladeCycle();
    static void Lift(GameObject& blade, float delay);
};
