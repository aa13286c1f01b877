#pragma once
#include "platform/scene/Behaviour.h"
#include <cstdint>
#include <vector>

class PathNode;
class SplineComputer;

// The scene's one pool of path nodes and spare spline paths, from which the string emitters and the
// fever string take their loose strings. It never grows: its capacity is what the scene puts into
// `nodes` (each node carries a rigid body) and `splines` (each carries a tube mesh and a renderer).
// Everything it hands out comes back to it and is recycled, never destroyed, while the scene lives.
//
// Each hand-out of a node is a lease. A return, immediate or delayed, ends only the lease it was asked
// for: a node already back in the pool, or handed out again since, is left alone. So a node is never
// listed free twice, and a stale delayed return never takes a node from its next user.
class NodePool final : public Behaviour {
public:
    // The pool. A new pool destroys the one published here and takes its place.
    static inline NodePool* agent = nullptr;

    std::vector<Ref<PathNode>> nodes;       // free nodes; scene setting
    std::vector<Ref<SplineComputer>> splines;  // free spline paths; scene setting
    std::vector<Ref<PathNode>> inUseNodes;  // nodes handed out

    // The first free node, activated and moved to inUseNodes; null when none is free.
    PathNode* CreateNode();
    // Deactivates the node, stops its body, removes all its connections and lists it free again.
    // A node that is not in use is ignored.
    void RemoveNode(PathNode* node);
    // The same after `delay` seconds of scaled time, if the node is still on the lease it has now.
    void RemoveNode(PathNode* node, float delay);
    // The first free spline path, activated and rebuilt; null when none is left.
    SplineComputer* CreateSpline();
    // Empties the path, rebuilds and deactivates it, and lists it free again. Null is ignored, and so
    // is a path that is already free. Nodes still bound to it are unbound first, so they cannot move
    // the points of the path's next string. A path that did not come from this pool (a repeated-mesh
    // loose string made from a template) is destroyed instead of listed, so that a tube emitter is
    // never handed a path without a tube.
    void RemoveSpline(SplineComputer* spline);

    int pendingReturnCount() const { return static_cast<int>(_pending.size()); }

protected:
    void Awake() override;
    void Update() override;  // delayed node returns that are due
    void OnDestroy() override;

private:
    struct Lease {
        Ref<PathNode> node;
        uint32_t generation = 0;  // moves on at every hand-out
    };
    struct PendingReturn {
        Ref<PathNode> node;
        uint32_t generation = 0;
        double dueTime = 0.0;  // scaled game time
    };

    Lease* FindLease(const PathNode* node);
    bool InUse(const PathNode* node) const;
    void ReturnNow(PathNode& node);
    void Unbind(SplineComputer& spline);

    std::vector<Lease> _leases;           // every node the pool owns, fixed at Awake
    std::vector<PendingReturn> _pending;  // at most one per node (the earliest return of its lease)
    std::vector<SplineComputer*> _ownSplines;
};
