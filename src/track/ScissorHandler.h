#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"

// A pair of scissor blades that snap shut and reopen, for ever. The blades carry the cutting colliders;
// this component only turns them. With `speed` s a stroke (close, hold, reopen) ends 0.9 × (10 − s) s
// after its cycle starts, and the cycle repeats every 1.2 × (10 − s) s.
class ScissorHandler final : public MovingPiece {
public:
    float speed = 0.0f;  // 0–10 scale, higher is faster; must stay below 10 for positive durations
    float size = 1.0f;   // uniform scale, set once on start
    Ref<GameObject> leftBlade;
    Ref<GameObject> rightBlade;

    // Puts both blades back at rest at once: right (0, 0, −15), left (0, 180, −15).
    void ResetRotation();

protected:
    void Start() override;

private:
    // One stroke of both blades, then waits pause + 10 − speed seconds and goes again. The pause is
    // fixed on start; `speed` is read afresh each cycle.
    Routine CutCycle(float pause);
    // Close over (10 − speed) × 0.5 s (in-back), hold (10 − speed) / 10 s, reopen over 0.3 × (10 − speed) s.
    void RotateBlade(GameObject& blade, float yaw);
};
