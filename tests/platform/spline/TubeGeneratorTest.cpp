/*
 * Checks the generator that builds a tube mesh around a path. A rebuild places a ring of vertices
 * at each path sample inside the clip, joins neighbouring rings with triangles and can close the
 * ends with caps. The build counter lets the tests tell when the tube is built again: after a
 * change to its settings or its path, but not when the object that carries both merely moves. The
 * mesh is kept in the object's local space and drawn through its transform.
 */
#include "SplineTestSupport.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/TubeGenerator.h"
#include "support/EngineHarness.h"

namespace {
class TubeGeneratorTest : public EngineTest {
protected:
    SplineComputer* path = nullptr;
    TubeGenerator* tube = nullptr;

    // A string of `count` points one unit apart along +x, with a tube on the same object.
    void MakeString(int count, int sides, bool caps = false) {
        Build([&] {
            std::vector<Vector3> positions;
            for (int i = 0; i < count; ++i) positions.push_back({static_cast<float>(i), 0, 0});
            path = MakePath(LinePoints(positions), SplineComputer::Type::CatmullRom, false, "String");
            path->gameObject().AddComponent<MeshFilter>();
            path->gameObject().AddComponent<MeshRenderer>();
            tube = path->gameObject().AddComponent<TubeGenerator>();
            tube->sides = sides;
            tube->caps = caps;
            tube->size = 0.2f;
        });
        tube->RebuildImmediate();
    }
    const Mesh& mesh() const { return *tube->mesh(); }

    // Centre of ring `ring` (the mean of its vertices, the doubled seam left out).
    Vector3 RingCentre(int ring) const {
        // A ring has one vertex more than it has sides, because the seam is stored twice: same
        // place, different v. Counting both would pull the mean toward the seam.
        const int perRing = tube->sides + 1;
        Vector3 c;
        for (int j = 0; j < tube->sides; ++j) c += mesh().vertices[static_cast<size_t>(ring * perRing + j)];
        return c / static_cast<float>(tube->sides);
    }
};
}  // namespace

TEST_F(TubeGeneratorTest, VertexAndTriangleCountsFollowRingsAndSides) {
    struct Case {
        int points, sides;
        bool caps;
    } cases[] = {{2, 3, false}, {5, 4, false}, {40, 4, false}, {6, 8, true}};
    for (const Case& c : cases) {
        ResetEngine();
        MakeString(c.points, c.sides, c.caps);
        // There is one ring per path sample as long as nothing is clipped.
        const size_t rings = static_cast<size_t>(path->sampleCount());
        const size_t sides = static_cast<size_t>(c.sides);
        EXPECT_EQ(rings, static_cast<size_t>((c.points - 1) * path->sampleRate + 1));
        // Each cap adds sides + 2 vertices. With 6 points, 8 sides, caps and a rate of 10 there
        // would be 51 rings and 51 × 9 + 2 × 10 = 479 vertices.
        EXPECT_EQ(mesh().vertices.size(), rings * (sides + 1) + (c.caps ? 2 * (sides + 2) : 0)) << c.points;
        // The list holds three indices per triangle. Each side gives two triangles between
        // neighbouring rings, and each cap one per side.
        EXPECT_EQ(mesh().triangles.size(), 3 * ((rings - 1) * sides * 2 + (c.caps ? 2 * sides : 0))) << c.points;
        EXPECT_EQ(mesh().normals.size(), mesh().vertices.size());
        EXPECT_EQ(mesh().uv.size(), mesh().vertices.size());
        EXPECT_EQ(mesh().colors.size(), mesh().vertices.size());
    }
}

TEST_F(TubeGeneratorTest, ClippedTubeEndsAtTheClipPoint) {
    MakeString(11, 4);  // 10 units long
    for (double clip : {0.37, 0.5, 0.951}) {
        tube->clipTo = clip;
        tube->RebuildImmediate();
        // Works only without caps, whose extra vertices would be counted as rings.
        const int rings = static_cast<int>(mesh().vertices.size()) / (tube->sides + 1);
        // The last ring sits on the clip point itself, not on the nearest path sample; 0.37 of ten
        // units must end at 3.7.
        EXPECT_NEAR(Dist(RingCentre(rings - 1), path->EvaluatePosition(clip)), 0.0f, 1e-4f) << clip;
        EXPECT_NEAR(Dist(RingCentre(0), path->EvaluatePosition(0.0)), 0.0f, 1e-4f);
        EXPECT_LE(mesh().bounds().max().x, static_cast<float>(10.0 * clip) + 1e-4f) << "nothing drawn past the clip";
        EXPECT_NEAR(Dist(mesh().vertices[0], RingCentre(0)), 0.1f, 1e-4f) << "radius is half the thickness";
    }
    tube->clipFrom = 0.4;
    tube->clipTo = 0.4;
    tube->RebuildImmediate();
    // Equal clip ends leave no length between them, and the mesh must then be empty, not a flat
    // ring.
    EXPECT_TRUE(mesh().vertices.empty() && mesh().triangles.empty()) << "an empty clip draws nothing";
}

TEST_F(TubeGeneratorTest, UniformClipUvsRunWithDistance) {
    MakeString(4, 4);  // 3 units
    tube->uvMode = TubeGenerator::UVMode::UniformClip;
    tube->uvScale = Vector2(2.0f, 1.0f);
    tube->uvOffset = Vector2(1.28f, 0.0f);
    tube->clipFrom = 0.2;
    tube->clipTo = 0.9;
    tube->RebuildImmediate();
    const int perRing = tube->sides + 1;
    const int rings = static_cast<int>(mesh().vertices.size()) / perRing;
    for (int k = 0; k < rings; ++k) {
        // Finds each ring's distance from its position, so the check does not depend on how the
        // clip spreads the rings.
        const float distance = path->Project(RingCentre(k)).percent * path->CalculateLength();
        for (int j = 0; j < perRing; ++j) {
            const Vector2 uv = mesh().uv[static_cast<size_t>(k * perRing + j)];
            // u counts from the start of the path, not of the clip: the first ring is at 0.2 × 3 =
            // 0.6 units and has u = 0.6 × 2 + 1.28 = 2.48. Moving the clip therefore does not
            // slide the texture.
            EXPECT_NEAR(uv.x, distance * 2.0f + 1.28f, 1e-3f) << "ring " << k;
            // The doubled seam vertex gets v = 1 where the first has 0, so the texture closes
            // without running backward across the last side.
            EXPECT_NEAR(uv.y, static_cast<float>(j) / static_cast<float>(tube->sides), 1e-6f);
        }
    }
}

TEST_F(TubeGeneratorTest, FacesOutwardAndTakesThePointColours) {
    MakeString(3, 6, true);
    // Colour the points and rebuild only the tube, as a delayed rebuild after colouring does.
    path->SetPointColor(0, Color::red());
    path->SetPointColor(2, Color::blue());
    tube->RebuildImmediate();
    const Mesh& m = mesh();
    int inward = 0;
    for (size_t i = 0; i < m.triangles.size(); i += 3) {
        const uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        // The order of the corners decides which way a triangle faces; it has to agree with the
        // vertex normals.
        const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // Triangles with almost no area are passed over, as their cross product gives no usable
        // direction.
        if (face.sqrMagnitude() > 1e-12f && Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(m.colors.front(), Color::red());
    // Seven is the six sides plus the seam. The index counts rings from the front of the vertex
    // list, so cap vertices must be stored after them.
    const size_t lastRing = static_cast<size_t>(path->sampleCount() - 1) * 7;
    EXPECT_EQ(m.colors[lastRing], Color::blue());
}

TEST_F(TubeGeneratorTest, RebuildsInLateUpdateOnlyWhenSomethingChanged) {
    MakeString(5, 4);
    const int built = tube->buildCount();
    Frames(3);
    EXPECT_EQ(tube->buildCount(), built) << "nothing changed";
    tube->clipTo = 0.5;
    Frames(1);
    EXPECT_EQ(tube->buildCount(), built + 1);
    path->SetPointPosition(4, {4, 2, 0});
    path->Rebuild();
    Frames(1);
    EXPECT_EQ(tube->buildCount(), built + 2) << "the path's rebuild reaches the tube in the same frame";
    tube->sides = 5;
    Frames(1);
    // Five sides make rings of six vertices, so a count that divides by six shows the new setting
    // is in the mesh.
    EXPECT_EQ(mesh().vertices.size() % 6, 0u);
    EXPECT_EQ(tube->buildCount(), built + 3);
}

// Loose yarn in a run that draws nothing: neither the path nor the tube rebuilds in the frame, and
// asking for the mesh brings both up to date at once.
TEST_F(TubeGeneratorTest, ADrawnOnlyTubeWaitsUntilItsMeshIsAskedForWhenNothingIsDrawn) {
    MakeString(5, 4);
    path->drawnOnly = true;
    tube->drawnOnly = true;
    // This switch is static and shared by all generators, so it has to be turned on again before
    // the test ends.
    MeshGenerator::drawing = false;
    const int built = tube->buildCount();
    const uint64_t pathVersion = path->version();
    path->SetPointPosition(4, {4, 2, 0});
    tube->clipTo = 0.75;
    Frames(3);
    EXPECT_EQ(tube->buildCount(), built);
    EXPECT_EQ(path->version(), pathVersion);
    // Asking for the mesh does the build, and the path's pending rebuild has to come first or the
    // tube would follow the old points.
    const Mesh* m = tube->mesh();
    EXPECT_EQ(tube->buildCount(), built + 1);
    EXPECT_GT(path->version(), pathVersion);
    float highest = 0.0f;
    for (const Vector3& v : m->vertices) highest = std::max(highest, v.y);
    // The unmoved string would reach only its radius, 0.1.
    EXPECT_GT(highest, 0.3f) << "the moved point is in the mesh";
    tube->mesh();
    EXPECT_EQ(tube->buildCount(), built + 1) << "nothing changed since";

    MeshGenerator::drawing = true;  // a window: built in the frame again
    path->SetPointPosition(4, {4, 0, 0});
    Frames(1);
    // One build came from asking for the mesh and one from this frame.
    EXPECT_EQ(tube->buildCount(), built + 2);
}

TEST_F(TubeGeneratorTest, MeshIsInTheGeneratorsLocalSpace) {
    MakeString(3, 4);
    tube->transform().SetPosition({0, 10, 0});
    tube->RebuildImmediate();
    // The path is in world space; the mesh is drawn through the object's transform.
    EXPECT_NEAR(Dist(RingCentre(0), {0, -10, 0}), 0.0f, 1e-4f);
    // The renderer's bounds are in world space: the object's height of 10 cancels the -10 in the
    // mesh, leaving the middle of the two-unit string.
    EXPECT_NEAR(Dist(tube->GetComponent<MeshRenderer>()->bounds().center, {1, 0, 0}), 0.0f, 1e-3f);
}

TEST_F(TubeGeneratorTest, StringOnAMovingLimbNeedsNoRebuild) {
    Build([&] {
        GameObject* limb = GameObject::Create("Forearm");
        path = limb->AddComponent<SplineComputer>();
        path->space = SplineComputer::Space::Local;
        path->SetPoints(LinePoints({{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}}), SplineComputer::Space::Local);
        tube = limb->AddComponent<TubeGenerator>();
        tube->sides = 4;
    });
    Frames(1);
    const int built = tube->buildCount();
    const Vector3 firstVertex = mesh().vertices[0];
    for (int i = 1; i <= 10; ++i) {
        path->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        path->transform().SetRotation(Quaternion::Euler(5.0f * static_cast<float>(i), 0, 0));
        Frames(1);
    }
    EXPECT_EQ(tube->buildCount(), built);
    // Compared exactly, since a mesh that is not rebuilt cannot differ even by rounding.
    EXPECT_EQ(mesh().vertices[0], firstVertex) << "the mesh is the limb's own, drawn through its transform";
    // The first point is the limb's origin, so the turning does not move it and only the last
    // position, 0.1 × 10 = 1, counts.
    EXPECT_NEAR(Dist(path->EvaluatePosition(0.0), {1, 0, 0}), 0.0f, 1e-5f);

    // A tube on another object does follow the limb.
    GameObject* other = GameObject::Create("Loose");
    auto* follower = other->AddComponent<TubeGenerator>();
    follower->spline = path;
    follower->RebuildImmediate();
    const int otherBuilt = follower->buildCount();
    path->transform().SetPosition({5, 0, 0});
    Frames(1);
    // This tube's mesh is in the space of another object, so the limb's movement changes where its
    // vertices lie and it must build again.
    EXPECT_EQ(follower->buildCount(), otherBuilt + 1);
}

// A growing limb: only the string's world lengths change, so the tube is not built again, yet its mesh
// is exactly what a whole build gives (positions, u in world units, bounds), with caps and a clip.
TEST_F(TubeGeneratorTest, AStringOnAGrowingLimbIsTheSameAsOneBuiltAfresh) {
    Build([&] {
        GameObject* limb = GameObject::Create("Forearm");
        path = limb->AddComponent<SplineComputer>();
        path->space = SplineComputer::Space::Local;
        path->SetPoints(LinePoints({{0, 0, 0}, {0.2f, 0.5f, 0}, {0, 1, 0.3f}, {0, 1.5f, 0}}), SplineComputer::Space::Local);
        tube = limb->AddComponent<TubeGenerator>();
        tube->sides = 5;
        tube->caps = true;
        tube->uvMode = TubeGenerator::UVMode::UniformClip;
        tube->clipFrom = 0.1;
        tube->clipTo = 0.8;
    });
    Frames(1);
    const int built = tube->buildCount();
    // The first vertex of the second ring.
    const float firstU = mesh().uv[static_cast<size_t>(tube->sides + 1)].x;
    for (int i = 1; i <= 5; ++i) {
        const float s = 1.0f + 0.13f * static_cast<float>(i);
        // The same factor on all axes, up to 1.65, keeps the string's shape and percents; only its
        // world lengths grow.
        path->transform().SetLocalScale({s, s, s});
        Frames(1);
    }
    EXPECT_EQ(tube->buildCount(), built);
    EXPECT_NE(mesh().uv[static_cast<size_t>(tube->sides + 1)].x, firstU) << "u follows the world length";
    // A copy, not a reference: the rebuild below changes the generator's mesh, and the comparison
    // needs the state before it.
    const Mesh grown = mesh();
    tube->Rebuild();
    Frames(1);
    EXPECT_EQ(tube->buildCount(), built + 1);
    // No tolerance is given, so updating the mesh through five scales must not gather rounding
    // errors that a single whole build would not have.
    EXPECT_EQ(mesh().vertices, grown.vertices);
    EXPECT_EQ(mesh().normals, grown.normals);
    EXPECT_EQ(mesh().uv, grown.uv);
    EXPECT_EQ(mesh().triangles, grown.triangles);
    EXPECT_EQ(mesh().bounds().center, grown.bounds().center);
    EXPECT_EQ(mesh().bounds().extents, grown.bounds().extents);
}
