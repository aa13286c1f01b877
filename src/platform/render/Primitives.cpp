/*
 * Builds the meshes of six basic shapes and puts them on scene objects. Curved and subdivided
 * shapes give AddGrid a function from (u, v) to position and normal, cylinder caps come from
 * AddDisc, and boxes and quads place their corners directly. Each builder fills an empty mesh and
 * returns it through Finish, which needs the vertices in place. CreateObject takes its mesh from
 * Shared, so a change to that mesh shows on every object using it.
 */
#include "Primitives.h"
#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include <array>
#include <cmath>

namespace {
// A grid of (columns + 1) × (rows + 1) vertices from a surface function of (u, v) in [0, 1]². Its quads
// face outward when Cross(∂p/∂v, ∂p/∂u) points outward.
template <class F>
void AddGrid(Mesh& m, int columns, int rows, F&& surface) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        // Both ends are included, so a surface that closes on itself has its seam column twice,
        // with u = 0 on one copy and u = 1 on the other. A single column would run the texture
        // backwards across the last strip.
        for (int c = 0; c <= columns; ++c) {
            Vector3 p, n;
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            surface(u, v, p, n);
            m.AddVertex(p, n, {u, v});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 24 columns the stride is 25, so in an empty mesh the quad at row 1, column 2
            // has a = 27, b = 28, d = 52 and e = 53.
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t b = a + 1, d = a + stride, e = d + 1;
            m.AddTriangle(a, d, e);
            m.AddTriangle(a, e, b);
        }
    }
}

// A flat disc facing `normal` at height y, fanned from its centre.
void AddDisc(Mesh& m, float y, float radius, int segments, const Vector3& normal) {
    const uint32_t centre = m.AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        // The rim does not reuse the vertices of a cylinder's side, so the cap keeps its flat
        // normal and the edge stays hard.
        m.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, normal,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
        // The rim runs counter-clockwise seen from above (x toward z); flip the order for a disc facing down.
        if (normal.y > 0.0f) m.AddTriangle(centre, b, a);
        else m.AddTriangle(centre, a, b);
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    // Each face: outward normal, and two in-plane axes u, v with Cross(v, u) = normal.
    struct Face {
        Vector3 n, u, v;
    };
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        // For the default size the +x face has c = (0.5, 0, 0), du = (0, 0, 0.5) and dv = (0, 0.5,
        // 0), so a is (0.5, -0.5, -0.5). Faces share no corners because each needs its own normal:
        // 24 vertices in all.
        const Vector3 c = Vector3::Scale(f.n, h);
        const Vector3 du = Vector3::Scale(f.u, h), dv = Vector3::Scale(f.v, h);
        const uint32_t a = m->AddVertex(c - du - dv, f.n, {0, 0});
        const uint32_t b = m->AddVertex(c + du - dv, f.n, {1, 0});
        const uint32_t d = m->AddVertex(c - du + dv, f.n, {0, 1});
        const uint32_t e = m->AddVertex(c + du + dv, f.n, {1, 1});
        m->AddTriangle(a, d, e);
        m->AddTriangle(a, e, b);
    }
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    // A single ring would leave just the two pole rows, with no surface between them.
    rings = std::max(rings, 2);
    // u runs around (from +x toward +z), v from the bottom pole to the top.
    AddGrid(*m, segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
        const float lon = 2.0f * Mathf::PI * u;
        // v = 0, 0.5 and 1 give latitudes of −90°, 0° and 90°. A pole is a whole row of vertices
        // at nearly one point, so one triangle of each quad there has next to no area.
        const float lat = Mathf::PI * (v - 0.5f);
        n = Vector3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        p = n * radius;
    });
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    AddGrid(*m, segments, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        const float a = 2.0f * Mathf::PI * u;
        n = Vector3(std::cos(a), 0.0f, std::sin(a));
        p = Vector3(radius * n.x, -h + height * v, radius * n.z);
    });
    AddDisc(*m, h, radius, segments, Vector3::up());
    AddDisc(*m, -h, radius, segments, Vector3::down());
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int capRings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // The defaults give (2 − 1) × 0.5 = 0.5. A height below 2 × radius gives 0, which leaves a
    // sphere of that radius.
    const float body = std::max(height - 2.0f * radius, 0.0f) * 0.5f;  // half the straight part
    // One grid from the bottom pole to the top: capRings rows per hemisphere and one for the body.
    const int rows = 2 * capRings + 1;
    AddGrid(*m, segments, rows, [&](float u, float v, Vector3& p, Vector3& n) {
        // Recovers the grid row from v = row / rows. The float product can land just under a whole
        // number, which a plain cast would cut to the row below.
        const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        const float lon = 2.0f * Mathf::PI * u;
        float lat, offset;
        if (row <= capRings) {
            lat = -0.5f * Mathf::PI * (1.0f - static_cast<float>(row) / static_cast<float>(capRings));
            offset = -body;
        } else {
            // Rows capRings and capRings + 1 both have latitude 0 but sit at −body and +body, so
            // the quads between them form the straight side. With 8 cap rings, row 9 starts the
            // upper half and row 17 is the pole, as (17 − 9) / 8 = 1.
            lat = 0.5f * Mathf::PI * static_cast<float>(row - capRings - 1) / static_cast<float>(capRings);
            offset = body;
        }
        n = Vector3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        p = n * radius + Vector3(0.0f, offset, 0.0f);
    });
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> Primitives::Quad(const Vector2& size) {
    auto m = std::make_shared<Mesh>();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 n = Vector3::back();
    const uint32_t a = m->AddVertex({-hx, -hy, 0}, n, {0, 0});
    const uint32_t b = m->AddVertex({hx, -hy, 0}, n, {1, 0});
    const uint32_t d = m->AddVertex({-hx, hy, 0}, n, {0, 1});
    const uint32_t e = m->AddVertex({hx, hy, 0}, n, {1, 1});
    m->AddTriangle(a, d, e);
    m->AddTriangle(a, e, b);
    return Finish(std::move(m));
}

std::shared_ptr<Mesh> Primitives::Plane(const Vector2& size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    subdivisions = std::max(subdivisions, 1);
    AddGrid(*m, subdivisions, subdivisions, [&](float u, float v, Vector3& p, Vector3& n) {
        p = Vector3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
        n = Vector3::up();
    });
    return Finish(std::move(m));
}

const std::shared_ptr<Mesh>& Primitives::Shared(PrimitiveType type) {
    // The enum's value is the index, so the entries must keep the order of PrimitiveType, with Box
    // at 0 for Cube.
    static const std::array<std::shared_ptr<Mesh>, 6> meshes{Box(), Sphere(), Cylinder(), Capsule(), Quad(), Plane()};
    return meshes[static_cast<size_t>(type)];
}

GameObject* Primitives::CreateObject(PrimitiveType type, std::string name, Transform* parent,
                                     std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<MeshFilter>()->sharedMesh = Shared(type);
    auto* r = go->AddComponent<MeshRenderer>();
    // Without a material the renderer keeps the slots it was constructed with.
    if (material) r->SetSharedMaterial(std::move(material));
    return go;
}
