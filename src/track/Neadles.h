#pragma once
#include "MovingPiece.h"
#include "platform/routine/Routine.h"
#include <vector>

// A field of needles that pop up in a wave travelling across the field, for ever. Each wave retracts
// every needle and pops holder i (x_i, z_i local) (x_i + 2.8383 + z_i + 1.56) / (2 × speed) s after the
// wave starts; the next wave starts `delay` s after this one.
class Neadles final : public MovingPiece {
public:
    std::vector<Ref<GameObject>> neadles;  // needle holders; each holder's first child is the needle
    float speed = 1.0f;                    // must be positive: higher makes the wave travel faster
    float delay = 1.0f;                    // seconds, the wave's period

    static constexpr float kRetracted = -0.289f;  // needle's local y when down
    static constexpr float kRaised = -0.05f;      // needle's local y at the top of its pop

protected:
    void Start() override;

private:
    // A missing holder stops the waves for good.
    Routine WaveCycle();
    // Up over 0.5 s and down over 0.5 s; does nothing if the holder has gone meanwhile.
    static void Pop(const Ref<GameObject>& holder);
};
