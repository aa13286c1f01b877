/*
 * Pushes the node's world position into the path points bound to it, on a new connection and on
 * each update, and drops paths that no longer exist.
 */
#include "PathNode.h"
#include <algorithm>

void PathNode::AddConnection(SplineComputer* spline, int pointIndex) {
    // A pair already bound is ignored, so one point is not written twice; an index past the path's
    // end is accepted.
    if (spline == nullptr || pointIndex < 0 || HasConnection(spline, pointIndex)) return;
    _connections.push_back({spline, pointIndex});
    UpdatePoints();
}

void PathNode::RemoveConnection(SplineComputer* spline, int pointIndex) {
    std::erase_if(_connections, [&](const Connection& c) { return c.spline.get() == spline && c.pointIndex == pointIndex; });
}

bool PathNode::HasConnection(const SplineComputer* spline, int pointIndex) const {
    return std::any_of(_connections.begin(), _connections.end(),
                       [&](const Connection& c) { return c.spline.get() == spline && c.pointIndex == pointIndex; });
}

void PathNode::UpdatePoints() {
    // Done before the loop, which uses the path pointers without a null check.
    std::erase_if(_connections, [](const Connection& c) { return !c.spline; });  // paths that were destroyed
    const Vector3 here = transform().position();
    for (const Connection& c : _connections) {
        SplineComputer* path = c.spline.get();
        if (c.pointIndex >= path->pointCount()) continue;
        // A tolerance, because a local-space path gives its points back through its transform.
        if (Vector3(path->GetPointPosition(c.pointIndex) - here).sqrMagnitude() < 1e-12f) continue;
        path->SetPointPosition(c.pointIndex, here);  // the path rebuilds in the frame update
    }
}
