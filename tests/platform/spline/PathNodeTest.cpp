/*
 * Checks that a node placed in the scene drives control points of spline paths. A node holds
 * connections, each a path and a point index; in the frame update it writes its own position into
 * those points, and the path rebuilds in that same frame. The tests therefore move the node, run a
 * frame and read the path back. They also cover what happens to a connection when its path gets
 * shorter, grows again or is destroyed.
 */
#include "SplineTestSupport.h"
#include "platform/spline/PathNode.h"
#include "support/EngineHarness.h"

namespace {
class PathNodeTest : public EngineTest {
protected:
    SplineComputer* path = nullptr;
    PathNode* node = nullptr;

    void MakeRope() {
        Build([&] {
            path = MakePath(LinePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
            node = GameObject::Create("node")->AddComponent<PathNode>();
            // The node stands where point 2 already is, so connecting it leaves the rope straight.
            node->transform().SetPosition({2, 0, 0});
            node->AddConnection(path, 2);
        });
        Frames(1);
    }
};
}  // namespace

TEST_F(PathNodeTest, MovingTheNodeMovesItsPointAndThePath) {
    MakeRope();
    node->transform().SetPosition({2, -3, 0});  // as a falling rigid body would
    Frames(1);
    EXPECT_NEAR(Dist(path->GetPointPosition(2), {2, -3, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {2, -3, 0}), 0.0f, 1e-5f) << "rebuilt in the same frame";
}

TEST_F(PathNodeTest, ANodeAtRestCostsNoRebuilds) {
    MakeRope();
    // Read after MakeRope's own frame, so any rebuild caused by the connecting is already counted.
    const uint64_t version = path->version();
    Frames(5);
    EXPECT_EQ(path->version(), version);
}

TEST_F(PathNodeTest, ConnectionsKeepTheirIndexWhenThePathChanges) {
    MakeRope();
    // Drop the oldest point: the node now drives index 2, which the shorter path does not have.
    std::vector<SplinePoint> rest(path->points().begin() + 1, path->points().end());
    // The path passes through having no points at all, and the connection has to outlive that too.
    path->SetPoints({});
    path->SetPoints(rest);
    path->RebuildImmediate();
    node->transform().SetPosition({5, 5, 5});
    Frames(1);
    EXPECT_EQ(path->pointCount(), 2) << "a node never grows the path";
    ASSERT_TRUE(node->HasConnection(path, 2));

    // A point added at that index is driven again.
    path->SetPoint(2, SplinePoint({3, 0, 0}));
    // The node has not moved since the previous frame, so it must also write to a point that
    // appears under a waiting index.
    Frames(1);
    EXPECT_NEAR(Dist(path->GetPointPosition(2), {5, 5, 5}), 0.0f, 1e-5f);

    node->RemoveConnection(path, 2);
    node->transform().SetPosition({9, 9, 9});
    Frames(1);
    // A released point stays where the node last put it; it does not go back to {3, 0, 0}.
    EXPECT_NEAR(Dist(path->GetPointPosition(2), {5, 5, 5}), 0.0f, 1e-5f);
}

TEST_F(PathNodeTest, OneNodeCanDrivePointsOfSeveralPaths) {
    SplineComputer* other = nullptr;
    Build([&] {
        path = MakePath(LinePoints({{0, 0, 0}, {1, 0, 0}}));
        other = MakePath(LinePoints({{0, 0, 0}, {0, 0, 1}}), SplineComputer::Type::Linear, false, "other");
        node = GameObject::Create("node")->AddComponent<PathNode>();
        node->AddConnection(path, 1);
        node->AddConnection(other, 0);
    });
    node->transform().SetPosition({4, 4, 4});
    Frames(1);
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {4, 4, 4}), 0.0f, 1e-5f);
    EXPECT_NEAR(Dist(other->EvaluatePosition(0.0), {4, 4, 4}), 0.0f, 1e-5f);
    Object::Destroy(&other->gameObject());
    Frames(2);
    EXPECT_EQ(node->connections().size(), 1u) << "connections to destroyed paths are dropped";
}
