#pragma once
#include "SplineComputer.h"
#include "platform/scene/Behaviour.h"
#include <cstdint>
#include <vector>

// An object that control points follow: each connection binds one point of a spline path to this
// object's world position. Every frame update the node writes its position into its points, and touches
// a path (which then rebuilds in the frame update) only when one of its points actually moved, so a node
// on a rigid body drags its points along and a resting node costs no rebuilds. A connection to a point index the path
// no longer has is kept but writes nothing (the path is never grown by a node).
class PathNode final : public Behaviour {
public:
    struct Connection {
        Ref<SplineComputer> spline;
        int pointIndex = 0;
    };

    // Room for the usual one or two points, so a pooled node's first binding allocates nothing.
    PathNode() { _connections.reserve(2); }

    // Binds a point and moves it to the node now (the path rebuilds in the frame update).
    void AddConnection(SplineComputer* spline, int pointIndex);
    void RemoveConnection(SplineComputer* spline, int pointIndex);
    void ClearConnections() { _connections.clear(); }
    bool HasConnection(const SplineComputer* spline, int pointIndex) const;
    const std::vector<Connection>& connections() const { return _connections; }
    bool HasConnections() const { return !_connections.empty(); }
    // Writes the node's position into its points now.
    void UpdatePoints();

    // Raised by a pool each time it hands this node out, so a holder that kept the node from an
    // earlier hand-out can tell that the node has since gone back and out to someone else.
    uint32_t handOut = 0;

protected:
    void Update() override { UpdatePoints(); }

private:
    std::vector<Connection> _connections;
};
