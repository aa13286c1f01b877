/*
 * Checks generated meshes and the world bounds of a renderer. The first test builds six shapes and
 * puts each through the same checks: matching array sizes, triangle winding by way of InwardFaces,
 * and bounds against a known size. The second builds a cube under a moved parent, swaps its mesh
 * and then changes the transform, so the bounds must reflect both.
 */
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "support/EngineHarness.h"

namespace {
struct Shape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 size;
};

// Every non-degenerate triangle must face the way its vertices' normals point.
int InwardFaces(const Mesh& m) {
    int inward = 0;
    // Testing i + 2 against the size avoids subtracting from an unsigned size, so an empty mesh
    // gives no passes.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // A collapsed triangle has no usable face direction, and its near-zero dot product could
        // be counted as inward below.
        if (face.sqrMagnitude() < 1e-12f) continue;
        if (Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++inward;
    }
    return inward;
}
}  // namespace

TEST(PrimitivesTest, ShapesFaceOutwardWithTheirSize) {
    const Shape shapes[] = {
        {"box", Primitives::Box({2, 3, 4}), {2, 3, 4}},
        {"sphere", Primitives::Sphere(0.5f), {1, 1, 1}},
        {"cylinder", Primitives::Cylinder(0.5f, 2.0f), {1, 2, 1}},
        {"capsule", Primitives::Capsule(0.5f, 3.0f), {1, 3, 1}},
        {"quad", Primitives::Quad({2, 1}), {2, 1, 0}},
        {"plane", Primitives::Plane({10, 4}, 5), {10, 0, 4}},
    };
    for (const Shape& s : shapes) {
        const Mesh& m = *s.mesh;
        // Stops here on an empty mesh, because InwardFaces would return 0 for it and pass.
        ASSERT_FALSE(m.triangles.empty()) << s.name;
        EXPECT_EQ(m.normals.size(), m.vertices.size()) << s.name;
        EXPECT_EQ(m.uv.size(), m.vertices.size()) << s.name;
        EXPECT_EQ(InwardFaces(m), 0) << s.name;
        EXPECT_NEAR(Vector3::Distance(m.bounds().size(), s.size), 0.0f, 1e-4f) << s.name;
    }
    EXPECT_LT(Primitives::Quad()->normals[0].z, 0.0f) << "a quad faces a camera looking along +z";
    EXPECT_GT(Primitives::Plane()->normals[0].y, 0.0f) << "a plane faces up";
}

class RendererBoundsTest : public EngineTest {};

TEST_F(RendererBoundsTest, BoundsAreTheWorldBoxOfTheTransformedMesh) {
    MeshRenderer* r = nullptr;
    Build([&] {
        GameObject* parent = GameObject::Create("parent");
        parent->transform().SetPosition({10, 0, 0});
        GameObject* go = Primitives::CreateObject(PrimitiveType::Cube, "box", &parent->transform());
        go->GetComponent<MeshFilter>()->sharedMesh = Primitives::Box({2, 1, 1});
        r = go->GetComponent<MeshRenderer>();
    });
    r->transform().SetLocalPosition({0, 1, 0});
    r->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));  // the long side turns onto z
    r->transform().SetLocalScale({1, 2, 1});
    const Bounds b = r->bounds();
    EXPECT_NEAR(Vector3::Distance(b.center, {10, 1, 0}), 0.0f, 1e-4f);
    // Scale comes before rotation: 2x1x1 becomes 2x2x1, then the quarter turn swaps x and z to
    // give 1x2x2.
    EXPECT_NEAR(Vector3::Distance(b.size(), {1, 2, 2}), 0.0f, 1e-4f);
}
