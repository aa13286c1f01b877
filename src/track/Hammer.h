#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"

// A hammer raised slowly and slammed down, for ever: its own local rotation goes to (0, 180, 41.569) over
// 2 s, then to (0, 180, 110.526) over 0.5 s with a bounce, and rests there 0.5 s; a cycle lasts 3 s.
class Hammer final : public MovingPiece {
public:
    static constexpr float kRaised = 41.569f;   // degrees about z
    static constexpr float kStruck = 110.526f;  // degrees about z

protected:
    void Start() override;

private:
    Routine HitCycle();
};
