#pragma once
#include "LooseStringEmitter.h"
#include "platform/scene/Template.h"

class SplineMesh;
class StringPart;

// Draws the loose yarn that comes off a shrinking string part, and the swing rope. It sits at the clip
// end of its part's string (the part places it there) and works in the physics step.
//
// A loose string is drawn as LooseStringEmitter says, with a thin tube from the pool (or, for a
// repeated-mesh emitter, an instance of `stringTemplate`) in the colour of the part's current health.
// When the part stops shrinking the string is cut off.
//
// States: idle (no string); emitting (canEmit and canAdd); closing (canEmit without canAdd: canEmit is
// cleared at once and the next step cuts the string); swing rope (isSwingRope: a two-point string from
// the emitter to `hangPoint`).
class StringEmitter final : public LooseStringEmitter {
public:
    static constexpr float kRopeEaseRate = 7.0f;        // per second: the rope's far end eases onto the hang point

    // canEmit: the part sets it; cleared here when canAdd is off. canAdd: the part's fill is falling.
    // particleSize: the part keeps it equal to its own.
    Template stringTemplate;          // scene: makes a repeated-mesh loose string
    bool isMeshSpline = false;        // scene: loose strings are made from stringTemplate, not the pool
    Ref<StringPart> mySourceSpline;   // the part on the emitter's parent
    bool isSwingRope = false;
    bool isMoto = false;              // scene: a tube string's thickness is not refreshed each step
    bool hasRope = false;             // the swing rope's string has been made
    Ref<SplineMesh> meshGen;          // path mesh of the current repeated-mesh string (its channel 0 grows)
    Ref<GameObject> hangPoint;        // where the swing rope hangs from

    // Swing-rope mode hanging from `hang`. The current loose string is cut off first (and goes back to
    // the pool as any cut string does), so that the rope starts as a string of its own.
    void CreateSwingRope(Transform* hang);
    // Ends swing-rope mode. The rope stays the current string; its hand end stays where it is, and the
    // normal rules cut it off once emission is off.
    void ReleaseSwingRope();
    // Deactivates the current string's object; it stays the current string.
    void DisableRope();

protected:
    void Start() override;
    void FixedUpdate() override;
    // Swing-rope mode only: the rope's hand end follows the hand once more before the frame is drawn.
    // The runner moves after this emitter's physics step (its hanging step, the swing's travel), and a
    // rope drawn a step behind would leave the hand.
    void Update() override;

    SplineComputer* TakeSpline() override;
    SplinePoint FirstPoint() override { return PointAtPartColour(); }
    SplinePoint NextPoint() override { return PointAtPartColour(); }
    void BeforeRefresh() override;
    void AfterPointAdded() override;
    void AfterOldestDropped() override;
    void AfterCutOff() override { meshGen = nullptr; }

private:
    void StepSwingRope();
    SplinePoint PointAtPartColour();
    StringPart* Part();

    bool _linked = false;
};
