#pragma once
#include "platform/math/Gradient.h"
#include "platform/scene/Behaviour.h"
#include "platform/spline/SplinePoint.h"
#include <memory>
#include <vector>

class Material;
class PathNode;
class SplineComputer;
class TubeGenerator;

// The fever trail: a continuous loose string of many colours, drawn the way a string emitter draws
// loose yarn (points dropped on pooled path nodes that fall behind, the newest following the effect)
// but with no string part behind it. Each new point takes the next colour step of `ropeGradient`, so
// consecutive points cycle through its times 0, 0.25, 0.5, 0.75 and 1.
//
// It trails string whenever its object is active, canEmit is set and forceStop is clear; nothing else
// drives it. Deactivating the object leaves the current string where it is; once active again the
// effect goes on adding points to that same string.
class FeverEffect final : public Behaviour {
public:
    static constexpr float kFirstNodeLifetime = 1.5f;  // s
    static constexpr float kNodeLifetime = 10.0f;      // s after a node stops being the newest
    static constexpr float kCutStringLifetime = 1.0f;  // s a cut string stays in the scene
    static constexpr float kColorStepTime = 0.125f;    // gradient time of one colour step

    Gradient ropeGradient;             // scene: the colours of the trail
    bool canEmit = false;              // scene: the trail is on
    float emissionRate = 0.5f;         // s between two new points
    int maxSplinePoints = 20;          // scene: above this many points the oldest is dropped before adding
    float particleSize = 0.1f;         // thickness of the trail's tube, set when a string starts
    bool canAdd = true;                // new points may be added
    bool forceStop = false;            // scene: the effect does nothing at all
    std::shared_ptr<Material> ropeMaterial;  // scene
    bool canUpdate = false;            // the current string is updated each physics step
    int currentIndex = 0;              // index at which the next point is written
    float lastEmitted = 0.0f;          // game time (scaled, s) after which the next point may be added
    Ref<PathNode> lastNode;            // the node on the newest point, moved to the effect each step
    bool shouldEmitNextFrame = false;  // the next step sets canAdd and clears this
    Ref<SplineComputer> stringEffect;  // the current string; null when there is none
    Ref<TubeGenerator> currentTubeGenerator;
    // Colour step of the next point: 0, 2, 4, 6, 8, then 0 again. The first two points of a string
    // take the gradient at `steps` itself (so its start colour at 0, its end colour otherwise).
    int steps = 0;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    // lastNode if this holder's hand-out of it still stands; otherwise forgets it and gives null.
    PathNode* HeldLastNode();
    void SetLastNode(PathNode* node);  // with the hand-out it came on
    void StepEmitting();
    void RefreshString();
    void CutOff();
    bool MakeNewString();
    SplineComputer* TakeSpline();
    void AddPoint();
    void ReduceSplinePoints();
    SplinePoint PointHere(const Color& color) const;
    void PlaceNode(PathNode& node) const;

    uint32_t _lastHandOut = 0;          // PathNode::handOut of lastNode when it was taken
    std::vector<SplinePoint> _scratch;  // reused when a string starts or drops its oldest point
};
