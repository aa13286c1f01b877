#pragma once
#include "MovingPiece.h"
#include "platform/scene/Ref.h"

class SplineComputer;
class SplineFollower;

// Two barrels that roll along the level's path once the runner reaches their start trigger. Each
// barrel is a path follower held still (follow off); rolling tweens its percent, linearly, to its stop.
// The barrels' drawn bodies (rollA, rollB) turn about their axles by the distance travelled, so they
// are seen to roll.
class BarrelScript final : public MovingPiece {
public:
    Ref<SplineFollower> barrelA;
    Ref<SplineFollower> barrelB;
    float barrelASpeed = 3.0f;  // seconds barrel A takes to roll to its stop
    float barrelBSpeed = 3.0f;
    float barrelSpotA = 0.0f;   // path percent where barrel A stops
    float barrelSpotB = 0.0f;
    Ref<GameObject> trigger;    // the start trigger (a TriggerEvent whose event calls StartRolling)
    Ref<GameObject> rollA;      // drawn body of each barrel, turned about its local x as it rolls
    Ref<GameObject> rollB;
    float barrelRadius = 0.6f;  // units: the turn is distance / radius

    void UpdateBarrelsSettings(float barrelAStartPoint, float barrelBStartPoint, float speedA, float speedB,
                               float targetA, float targetB, float triggerPosition, SplineComputer* levelSpline);
    void StartRolling();
    bool rolling() const { return _rolling; }

private:
    void Roll(int which, float spot, float seconds);   // which: 0 barrel A, 1 barrel B
    void RollTo(int which, float percent);               // one step of a roll

    bool _rolling = false;
    float _pathLength[2] = {0.0f, 0.0f};  // of each barrel's path, measured when its roll starts
};
