#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"
#include <vector>

class CapsuleCollider;
class ParticleEmitter;

// Flame throwers that burn in a repeating pattern: configuration i alone burns from i × step to
// (i + 1) × step, then the pattern starts again. A thrower's trigger follows its flame 0.3 s late, so a
// flame just lit does not cut for 0.3 s and a flame gone out still cuts for 0.3 s.
class FireWallConfigurator final : public MovingPiece {
public:
    struct Flamethrower {
        Ref<ParticleEmitter> fire;            // the flame
        Ref<CapsuleCollider> fireTrigger;     // the cutting volume, a trigger
    };
    struct WallsConfig {
        std::vector<Flamethrower> throwers;   // the throwers that burn together
    };

    std::vector<WallsConfig> configs;  // must hold at least one
    float step = 1.0f;                 // seconds per configuration; must be positive

    static constexpr float kFlameRate = 40.0f;     // particles per second while burning
    static constexpr float kTriggerLag = 0.3f;     // seconds from a switch to its trigger following

    // Sets the flame at once and the trigger kTriggerLag s later. The later of two switches in the same
    // step decides, since the delayed calls run in the order they were made.
    static void SetFire(const Flamethrower& thrower, bool on);

protected:
    void Start() override;

private:
    Routine FireCycle();
};
