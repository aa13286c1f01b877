#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"
#include "platform/spline/SplinePoint.h"
#include <memory>
#include <vector>

class Material;
class PathNode;
class SplineComputer;
class SplineMesh;
class StringPart;
class TubeGenerator;

// Draws the loose yarn that comes off a shrinking string part, and the swing rope. It sits at the clip
// end of its part's string (the part places it there) and works in the physics step.
//
// A loose string is a spline path from the node pool with a thin tube (or, for a repeated-mesh
// emitter, an instance of `stringTemplate`). Its newest point follows the emitter; every `emissionRate`
// seconds a new point is dropped where the emitter is, on a path node from the pool whose rigid body
// then lets it fall and trail behind the body. When the part stops shrinking the string is cut off: it
// stays in the scene for 1 s and then goes back to the pool (after a lost or won game it stays).
//
// States: idle (no string); emitting (canEmit and canAdd); closing (canEmit without canAdd: canEmit is
// cleared at once and the next step cuts the string); swing rope (isSwingRope: a two-point string from
// the emitter to `hangPoint`).
//
// Node lifetimes: the first node of a string returns 1.5 s after the string starts; every later node
// 10 s after it stops being the newest; the newest node of a string at once when the next string starts.
class StringEmitter final : public Behaviour {
public:
    static constexpr float kFirstNodeLifetime = 1.5f;   // s
    static constexpr float kNodeLifetime = 10.0f;       // s after a node stops being the newest
    static constexpr float kCutStringLifetime = 1.0f;   // s a cut string stays in the scene
    static constexpr float kRopeEaseRate = 7.0f;        // per second: the rope's far end eases onto the hang point

    bool canEmit = false;             // emission is on (the part sets it; cleared here when canAdd is off)
    Template stringTemplate;          // scene: makes a repeated-mesh loose string
    float emissionRate = 0.5f;        // s between two new points
    int maxSplinePoints = 20;         // scene: above this many points the oldest is dropped before adding
    float particleSize = 0.1f;        // loose-string thickness; the part keeps it equal to its own
    bool isMeshSpline = false;        // scene: loose strings are made from stringTemplate, not the pool
    bool canAdd = true;               // new points may be added (the part's fill is falling)
    Ref<StringPart> mySourceSpline;   // the part on the emitter's parent
    bool forceStop = false;           // scene: the emitter does nothing at all
    std::shared_ptr<Material> ropeMaterial;  // scene: material of tube loose strings
    bool canUpdate = false;           // the current string is updated each physics step
    int currentIndex = 0;             // index at which the next point is written
    float lastEmitted = 0.0f;         // game time (scaled, s) after which the next point may be added
    Ref<PathNode> lastNode;           // the node on the newest point, moved to the emitter each step
    bool shouldEmitNextFrame = false; // the next step sets canAdd and clears this
    bool isSwingRope = false;
    Ref<SplineComputer> stringEffect; // the current loose string or swing rope; null when there is none
    bool isMoto = false;              // scene: a tube string's thickness is not refreshed each step
    bool hasRope = false;             // the swing rope's string has been made
    Ref<TubeGenerator> currentTubeGenerator;  // tube of the current tube string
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
    // Drops the current string's oldest point.
    void ReduceSplinePoints();

protected:
    void Start() override;
    void FixedUpdate() override;
    // Swing-rope mode only: the rope's hand end follows the hand once more before the frame is drawn.
    // The runner moves after this emitter's physics step (its hanging step, the swing's travel), and a
    // rope drawn a step behind would leave the hand.
    void Update() override;

private:
    void StepSwingRope();
    void StepEmitting();
    void RefreshString();
    void CutOff();
    bool MakeNewString();
    SplineComputer* TakeSpline();
    void AddPoint();
    SplinePoint PointHere() const;
    void PlaceNode(PathNode& node) const;
    StringPart* Part();

    std::vector<SplinePoint> _scratch;  // reused by ReduceSplinePoints
    bool _linked = false;
};
