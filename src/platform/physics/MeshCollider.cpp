#include "MeshCollider.h"
#include "BulletMath.h"
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kHullMargin = 0.01f;  // hulls are inflated by their margin; keep it close to the mesh

Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Region tests on the triangle's Voronoi regions (vertices, edges, face).
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}
}  // namespace

// The simulation reads triangles from memory it does not own, so the collider keeps a copy: the
// mesh may be rebuilt in place by its generator while the old shape is still in the world.
struct MeshCollider::TriangleData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() { LeaveSimulation(); }

bool MeshCollider::ShapeFieldsChanged() const {
    const Mesh* m = sharedMesh.get();
    return m != _builtMesh || convex != _builtConvexField || (m != nullptr && m->version() != _builtMeshVersion);
}

bool MeshCollider::LocalBounds(Vector3& lo, Vector3& hi) const {
    if (!sharedMesh || sharedMesh->vertices.empty()) return false;
    lo = hi = sharedMesh->vertices.front();
    for (const Vector3& v : sharedMesh->vertices) {
        lo = glm::min(static_cast<const glm::vec3&>(lo), static_cast<const glm::vec3&>(v));
        hi = glm::max(static_cast<const glm::vec3&>(hi), static_cast<const glm::vec3&>(v));
    }
    return true;
}

Bounds MeshCollider::WorldBounds(const Frame& frame) const {
    Vector3 lo, hi;
    if (!LocalBounds(lo, hi)) return Bounds(frame.position, Vector3::zero());
    Bounds b(frame.ToWorld(Vector3::Scale(lo, frame.scale)), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        b.Encapsulate(frame.ToWorld(Vector3::Scale(corner, frame.scale)));
    }
    return b;
}

Vector3 MeshCollider::WorldClosestPoint(const Frame& frame, const Vector3& position) const {
    if (!sharedMesh || sharedMesh->triangles.size() < 3) return frame.position;
    const auto& verts = sharedMesh->vertices;
    const auto& tris = sharedMesh->triangles;
    auto world = [&](uint32_t i) { return frame.ToWorld(Vector3::Scale(verts[i], frame.scale)); };

    if (convex) {
        // Inside the hull (taking the triangles as its faces, turned away from the centroid): the point itself.
        Vector3 centroid;
        for (const Vector3& v : verts) centroid += frame.ToWorld(Vector3::Scale(v, frame.scale));
        centroid /= static_cast<float>(verts.size());
        bool inside = true;
        for (size_t t = 0; t + 2 < tris.size() && inside; t += 3) {
            const Vector3 a = world(tris[t]), b = world(tris[t + 1]), c = world(tris[t + 2]);
            Vector3 n = Vector3::Cross(b - a, c - a);
            if (Vector3::Dot(n, centroid - a) > 0) n = n * -1.0f;
            if (Vector3::Dot(n, position - a) > 0) inside = false;
        }
        if (inside) return position;
    }
    Vector3 best = position;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 q = ClosestOnTriangle(position, world(tris[t]), world(tris[t + 1]), world(tris[t + 2]));
        const float d = Vector3(q - position).sqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = q;
        }
    }
    return best;
}

float MeshCollider::Volume(const Vector3& scale) const {
    Vector3 lo, hi;
    if (!LocalBounds(lo, hi)) return 0.0f;
    const Vector3 s = Vector3::Scale(hi - lo, scale);
    return std::fabs(s.x * s.y * s.z);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(btCollisionShape* current, const Vector3& scale,
                                                           bool convexOnly) {
    const Mesh* m = sharedMesh.get();
    const bool sameMesh = current != nullptr && m == _builtMesh && m != nullptr && m->version() == _builtMeshVersion;
    const bool wantHull = convex || convexOnly;
    _builtMesh = m;
    _builtMeshVersion = m != nullptr ? m->version() : 0;
    _builtConvexField = convex;

    if (m == nullptr || m->vertices.empty() || (!wantHull && m->triangles.size() < 3)) {
        _builtConvex = wantHull;
        if (current != nullptr && current->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return nullptr;
        return std::make_unique<btEmptyShape>();
    }
    if (sameMesh && wantHull == _builtConvex && current->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        current->setLocalScaling(ToBullet(scale));  // a scale change only
        return nullptr;
    }
    _builtConvex = wantHull;
    if (wantHull) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : m->vertices) hull->addPoint(ToBullet(v), false);
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        hull->setLocalScaling(ToBullet(scale));
        return hull;
    }
    // Keep the old triangles alive until the caller has swapped the shape that reads them.
    _retiredData = std::move(_data);
    _data = std::make_unique<TriangleData>();
    TriangleData& d = *_data;
    d.vertices.reserve(m->vertices.size());
    for (const Vector3& v : m->vertices) d.vertices.push_back(ToBullet(v));
    const size_t triCount = m->triangles.size() / 3;
    d.indices.assign(m->triangles.begin(), m->triangles.begin() + static_cast<long>(triCount * 3));
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triCount);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(d.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.vertices.data());
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    d.array.addIndexedMesh(part, PHY_INTEGER);
    d.bvh = std::make_unique<btBvhTriangleMeshShape>(&d.array, true);
    return std::make_unique<btScaledBvhTriangleMeshShape>(d.bvh.get(), ToBullet(scale));
}
