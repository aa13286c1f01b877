#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/spline/SplinePoint.h"
#include <cstdint>
#include <memory>
#include <vector>

class Material;
class PathNode;
class SplineComputer;
class TubeGenerator;

// What a string emitter's loose yarn and the fever trail share. A string is a spline path (a pooled one
// with a thin tube unless a subclass takes another) whose newest point follows this object; every
// `emissionRate` seconds a new point is dropped where the object is, on a path node from the pool whose
// rigid body then lets it fall behind. Above `maxSplinePoints` points the oldest is dropped first. A
// string that is cut off stays in the scene for 1 s and then goes back to the pool (after a lost or won
// game it stays). All of it runs in the physics step.
//
// Node lifetimes: the first node of a string returns 1.5 s after the string starts; every later node
// 10 s after it stops being the newest; the newest node of a string at once when the next string starts.
class LooseStringEmitter : public Behaviour {
public:
    // Room for maxSplinePoints + 2 points, so dropping and starting strings allocate nothing. An
    // emitter does it when it starts; builders call it once the settings are in, so an emitter that
    // first starts mid-run allocates nothing either.
    void ReserveScratch();
    static constexpr float kFirstNodeLifetime = 1.5f;  // s
    static constexpr float kNodeLifetime = 10.0f;      // s after a node stops being the newest
    static constexpr float kCutStringLifetime = 1.0f;  // s a cut string stays in the scene

    bool canEmit = false;              // emission is on
    float emissionRate = 0.5f;         // s between two new points
    int maxSplinePoints = 20;          // scene: above this many points the oldest is dropped before adding
    float particleSize = 0.1f;         // thickness of a tube string
    bool canAdd = true;                // new points may be added
    bool forceStop = false;            // scene: nothing at all is done
    std::shared_ptr<Material> ropeMaterial;  // scene: material of tube strings
    bool canUpdate = false;            // the current string is updated each physics step
    int currentIndex = 0;              // index at which the next point is written
    float lastEmitted = 0.0f;          // game time (scaled, s) after which the next point may be added
    Ref<PathNode> lastNode;            // the node on the newest point, moved to this object each step
    bool shouldEmitNextFrame = false;  // the next step sets canAdd and clears this
    Ref<SplineComputer> stringEffect;  // the current string; null when there is none
    Ref<TubeGenerator> currentTubeGenerator;  // tube of the current tube string

    // Drops the current string's oldest point.
    void ReduceSplinePoints();

protected:
    // One physics step of emitting: starts a string when there is none, adds a point when one is due,
    // and keeps the newest point on this object.
    void StepEmitting();
    // Lets the current string go: it returns to the pool 1 s later.
    void CutOff();
    // A fresh string of two points here (with its first two nodes unless `withNodes` is false);
    // false without a spare path.
    bool MakeNewString(bool withNodes = true);
    // The end of every physics step: a delayed emission becomes allowed.
    void EndStep();
    // A path from the pool made ready as a tube string of `particleSize` in `ropeMaterial`.
    SplineComputer* TakeTubeSpline();

    // The path of a new string; null when none is spare.
    virtual SplineComputer* TakeSpline() { return TakeTubeSpline(); }
    // The two points a new string starts with, and each point added after them, at this object.
    virtual SplinePoint FirstPoint() = 0;
    virtual SplinePoint NextPoint() = 0;
    // Subclass steps around the shared ones.
    virtual void BeforeRefresh() {}       // each step, before the newest node moves and the path rebuilds
    virtual void AfterPointAdded() {}     // a point got its node
    virtual void AfterOldestDropped() {}  // before the path rebuilds
    virtual void AfterCutOff() {}

    SplinePoint PointHere(const Color& color) const;  // at this object, both tangents zero

private:
    // lastNode if this holder's hand-out of it still stands; otherwise forgets it and gives null.
    PathNode* HeldLastNode();
    void SetLastNode(PathNode* node);  // with the hand-out it came on
    void AddPoint();
    void RefreshString();
    void PlaceNode(PathNode& node) const;

    uint32_t _lastHandOut = 0;          // PathNode::handOut of lastNode when it was taken
    std::vector<SplinePoint> _scratch;  // reused when a string starts or drops its oldest point
};
