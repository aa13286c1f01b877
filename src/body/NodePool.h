#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class PathNode;
class SplineComputer;

// The scene's one pool of path nodes and spare spline paths, from which the string emitters and the
// fever string take their loose strings. It never grows: its capacity is what the scene puts into
// `nodes` (each node carries a rigid body) and `splines` (each carries a tube mesh and a renderer).
// Everything it hands out comes back to it and is recycled, never destroyed, while the scene lives.
//
// A node comes back once per hand-out: a return for a node that is already free is ignored, a node has
// at most one delayed return waiting (the earliest asked for), and an immediate return drops it. So a
// node is never listed free twice, and a delayed return never takes a node from its next user.
class NodePool final : public Behaviour {
public:
    // The pool. A new pool destroys the one published here and takes its place.
    static inline NodePool* agent = nullptr;

    std::vector<Ref<PathNode>> nodes;       // free nodes; scene setting
    std::vector<Ref<SplineComputer>> splines;  // free spline paths; scene setting
    std::vector<Ref<PathNode>> inUseNodes;  // nodes handed out

    // The first free node, activated and moved to inUseNodes; null when none is free. Its `handOut`
    // is raised: a holder keeps that number beside the node and asks `Holds` before using it again.
    PathNode* CreateNode();
    // The node is still out on the hand-out numbered `handOut` (not returned, and not handed out again
    // since).
    bool Holds(const PathNode* node, uint32_t handOut) const;
    // Deactivates the node, stops its body, removes all its connections and lists it free again.
    // A node that is not in use is ignored.
    void RemoveNode(PathNode* node);
    // The same after `delay` seconds of scaled time. Of several delayed returns of one hand-out the
    // earliest counts.
    void RemoveNode(PathNode* node, float delay);
    // The first free spline path, activated and rebuilt; null when none is left.
    SplineComputer* CreateSpline();
    // Empties the path, rebuilds and deactivates it, and lists it free again. Null is ignored, and so
    // is a path that is already free. Nodes still bound to it are unbound first, so they cannot move
    // the points of the path's next string; a node left bound to no path draws nothing and goes back
    // to the pool at once (its delayed return is dropped), so it is not simulated for the rest of its
    // lifetime. A path that did not come from this pool (a repeated-mesh
    // loose string made from a template) is destroyed instead of listed, so that a tube emitter is
    // never handed a path without a tube.
    void RemoveSpline(SplineComputer* spline);

    // A node falling faster than this (units/s) has fallen off the track or through it: loose yarn is
    // dropped at most a body's height above the road and lands at about 9 units/s. It goes back at
    // once and its point stays where it is, so the string lies there instead of stretching down for
    // ever (seen from the camera behind the runner, as a pole up the screen).
    static constexpr float kLostNodeFallSpeed = 12.0f;

    int pendingReturnCount() const { return static_cast<int>(_pending.size()); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;  // delayed node returns that are due, and nodes that fell off the track
    void OnDestroy() override;

private:
    struct PendingReturn {
        Ref<PathNode> node;
        double dueTime = 0.0;  // scaled game time
    };

    void ReturnDueNodes();
    void StopLostNodes();
    bool InUse(const PathNode* node) const;
    void ReturnNow(PathNode& node);
    void Unbind(SplineComputer& spline);

    std::vector<PendingReturn> _pending;  // at most one per node in use
    std::vector<SplineComputer*> _ownSplines;
};
