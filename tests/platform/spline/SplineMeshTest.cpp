/*
 * Checks the generator that lays copies of a mesh along a path. Each channel holds a piece, a
 * count and a clip; a rebuild places the copies end to end over the clipped stretch, fits them to
 * its length and bends them with the curve. The tests call RebuildImmediate to see the result at
 * once, except where the rebuild in LateUpdate is the point.
 */
#include "SplineTestSupport.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/spline/SplineMesh.h"
#include "support/EngineHarness.h"

namespace {
class SplineMeshTest : public EngineTest {
protected:
    SplineComputer* path = nullptr;
    SplineMesh* gen = nullptr;
    std::shared_ptr<Mesh> piece = Primitives::Box({0.2f, 0.2f, 1.0f});  // one unit long along z

    // A 10-unit path along +z with one channel of boxes.
    void MakeChain() {
        Build([&] {
            path = MakePath(LinePoints({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}));
            // The generator is given no path: it uses the one on its own object.
            gen = path->gameObject().AddComponent<SplineMesh>();
            gen->AddChannel(piece);
        });
    }
};
}  // namespace

TEST_F(SplineMeshTest, CopiesFillTheChannelEndToEnd) {
    MakeChain();
    SplineMesh::Channel& ch = gen->GetChannel(0);
    // Four copies share ten units, so each one-unit box is stretched to 2.5 along the path. Its
    // width of 0.2 must stay as it was.
    ch.count = 4;
    gen->RebuildImmediate();
    const Mesh& m = *gen->mesh();
    EXPECT_EQ(m.vertices.size(), 4 * piece->vertices.size());
    EXPECT_EQ(m.triangles.size(), 4 * piece->triangles.size());
    EXPECT_NEAR(m.bounds().min().z, 0.0f, 1e-4f);
    EXPECT_NEAR(m.bounds().max().z, 10.0f, 1e-4f);
    EXPECT_NEAR(m.bounds().size().x, 0.2f, 1e-4f);

    // Channel 0 clipped at the fill, as a shrinking repeated-mesh string does.
    ch.clipTo = 0.5;
    ch.count = 2;
    gen->RebuildImmediate();
    EXPECT_EQ(gen->mesh()->vertices.size(), 2 * piece->vertices.size());
    EXPECT_NEAR(gen->mesh()->bounds().max().z, 5.0f, 1e-4f);
}

TEST_F(SplineMeshTest, AutoCountFitsWholePiecesAndWritesTheCount) {
    MakeChain();
    SplineMesh::Channel& ch = gen->GetChannel(0);
    ch.autoCount = true;
    ch.scale = Vector3(1, 1, 3);  // pieces three units long
    gen->RebuildImmediate();
    // 10 / 3 leaves room for three whole pieces. The result is written into the channel's own
    // count, replacing what was there.
    EXPECT_EQ(ch.count, 3);
    gen->clipTo = 0.35;  // 3.5 units
    gen->RebuildImmediate();
    EXPECT_EQ(ch.count, 1);
    // Only one three-unit piece fits in 3.5 units, and it is stretched to fill them.
    EXPECT_NEAR(gen->mesh()->bounds().max().z, 3.5f, 1e-4f);
}

TEST_F(SplineMeshTest, PiecesBendWithThePath) {
    Build([&] {
        path = MakePath(CirclePoints(24, 4.0f), SplineComputer::Type::CatmullRom, true);
        gen = path->gameObject().AddComponent<SplineMesh>();
        gen->AddChannel(piece).count = 12;
    });
    gen->RebuildImmediate();
    // Every vertex stays within the piece's half width (0.1, corners ≈ 0.15) of the circle.
    for (const Vector3& v : gen->mesh()->vertices) {
        EXPECT_NEAR(Vector3(v.x, 0, v.z).magnitude(), 4.0f, 0.15f);
    }
    // Lets pending builds finish before the counter is read.
    Frames(2);
    const int built = gen->buildCount();
    // A plain field write with no call to Rebuild; the generator has to notice the difference
    // itself.
    gen->GetChannel(0).count = 13;
    Frames(1);
    EXPECT_EQ(gen->buildCount(), built + 1) << "a channel change rebuilds in LateUpdate";
}
