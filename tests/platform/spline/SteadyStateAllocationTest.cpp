// The string body rebuilds its paths and tubes every frame while it shrinks and trails loose yarn;
// once the buffers have grown to the string's size that work must not allocate. Allocations are
// counted by the test support's counting allocator.
#include "support/AllocationCounter.h"
#include "SplineTestSupport.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/TubeGenerator.h"
#include "support/EngineHarness.h"

namespace {
class SteadyStateAllocationTest : public EngineTest {};
}  // namespace

TEST_F(SteadyStateAllocationTest, RebuildingAStringAndMovingAlongItAllocatesNothing) {
    SplineComputer* path = nullptr;
    TubeGenerator* tube = nullptr;
    SplineMesh* chain = nullptr;
    SplineFollower* follower = nullptr;
    PathNode* node = nullptr;
    Build([&] {
        std::vector<Vector3> positions;
        for (int i = 0; i < 40; ++i) positions.push_back({0.3f * static_cast<float>(i), 0.1f * static_cast<float>(i % 3), 0});
        path = MakePath(LinePoints(positions));
        tube = path->gameObject().AddComponent<TubeGenerator>();
        tube->sides = 4;
        tube->caps = true;
        GameObject* chainObject = GameObject::Create("chain");
        chain = chainObject->AddComponent<SplineMesh>();
        chain->spline = path;
        chain->AddChannel(Primitives::Box({0.1f, 0.1f, 0.5f})).count = 10;
        follower = GameObject::Create("follower")->AddComponent<SplineFollower>();
        follower->spline = path;
        node = GameObject::Create("node")->AddComponent<PathNode>();
        node->AddConnection(path, 39);
    });
    tube->RebuildImmediate();  // warm-up: the buffers grow to the whole string
    chain->RebuildImmediate();

    const long before = AllocationCounter::Count();
    for (int frame = 0; frame < 40; ++frame) {
        const float wobble = 0.01f * static_cast<float>(frame % 7);
        path->SetPointPosition(frame % 39, {0.3f * static_cast<float>(frame % 39), wobble, 0});
        node->transform().SetPosition({12, wobble, 0});
        node->UpdatePoints();
        path->RebuildImmediate();
        tube->clipTo = 1.0 - (frame % 20) / 20.0;  // the clip end shrinks and springs back
        tube->RebuildImmediate();
        chain->GetChannel(0).clipTo = tube->clipTo;
        chain->RebuildImmediate();
        follower->SetPercent(frame / 40.0);
        const SplineSample s = path->Project({static_cast<float>(frame) * 0.1f, 1, 0});
        if (!std::isfinite(s.position.x)) ADD_FAILURE();
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
}
