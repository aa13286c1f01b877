#include "MeshCollider.h"
#include "BulletMath.h"
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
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
// Room around a query's box within which a triangle is still handed on. Bullet reports contacts up to
// the contact manifold's breaking threshold beyond the shapes, which a box built from the shapes alone
// does not cover: a contact query gives that threshold and a little for rounding; any other query gets
// a quarter unit (the threshold is 0.02 × the moving shape's angular motion disc, so this covers
// shapes up to about twelve units across, far beyond any body of the game).
constexpr float kRoundingRoom = 0.01f;
constexpr float kTriangleQueryRoom = 0.25f;

float QueryRoom(const btTriangleCallback* callback) {
    const auto* contacts = dynamic_cast<const btConvexTriangleCallback*>(callback);
    if (contacts == nullptr || contacts->m_manifoldPtr == nullptr) return kTriangleQueryRoom;
    return contacts->m_manifoldPtr->getContactBreakingThreshold() + kRoundingRoom;
}

// Whether the triangle's projection onto `axis` (p0, p1, p2) clears a box of projected radius r.
inline bool Separated(float p0, float p1, float p2, float r) {
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
}

// False when the triangle surely misses the box of centre `m` and half extents `h`. A separating-axis
// test over the box's axes, the triangle's normal and, of the nine edge-by-box-axis products, the three
// with the box axis nearest the normal (in the plane seen along that axis they are the edges' normals,
// which part a small box from the triangle beside it). Leaving out the other six products only lets
// through a triangle now and then that just misses the box.
bool TriangleMayMeetBox(const btVector3* tri, const btVector3& m, const btVector3& h) {
    const btVector3 v0 = tri[0] - m, v1 = tri[1] - m, v2 = tri[2] - m;
    for (int i = 0; i < 3; ++i) {
        if (Separated(v0[i], v1[i], v2[i], h[i])) return false;
    }
    const btVector3 e[3] = {v1 - v0, v2 - v1, v0 - v2};
    const btVector3 n = e[0].cross(e[1]);
    const btVector3 an(std::fabs(n.x()), std::fabs(n.y()), std::fabs(n.z()));
    if (Separated(n.dot(v0), n.dot(v1), n.dot(v2), h.dot(an))) return false;
    // The box axis k nearest the normal and the two others (i, j): edge × axis k = (d_j, −d_i) in (i, j).
    const int k = an.maxAxis(), i = (k + 1) % 3, j = (k + 2) % 3;
    for (const btVector3& d : e) {
        const float r = h[i] * std::fabs(d[j]) + h[j] * std::fabs(d[i]);
        if (Separated(d[j] * v0[i] - d[i] * v0[j], d[j] * v1[i] - d[i] * v1[j], d[j] * v2[i] - d[i] * v2[j], r)) return false;
    }
    return true;
}

// Hands on only the triangles that meet the query's box (with room to spare). The tree below answers
// with every triangle whose own box overlaps the query's, which on a road of long flat quads is about
// twice the triangles a small body lies on; each one costs a full shape-against-triangle test in the
// narrowphase, so those that cannot touch are dropped here. The order of the rest is kept, so the
// contacts are exactly those of the whole set.
struct TouchingTriangles final : btTriangleCallback {
    btTriangleCallback* next;
    btVector3 middle, half;

    TouchingTriangles(btTriangleCallback* n, const btVector3& lo, const btVector3& hi, float room)
        : next(n), middle((lo + hi) * 0.5f), half((hi - lo) * 0.5f + btVector3(room, room, room)) {}

    void processTriangle(btVector3* triangle, int part, int index) override {
        if (TriangleMayMeetBox(triangle, middle, half)) next->processTriangle(triangle, part, index);
    }
};

// A scaled triangle mesh whose queries skip the triangles that cannot touch (see TouchingTriangles).
// Ray casts do not come through here: Bullet walks the tree of a scaled mesh itself for them.
class FilteredMeshShape final : public btScaledBvhTriangleMeshShape {
public:
    using btScaledBvhTriangleMeshShape::btScaledBvhTriangleMeshShape;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
        TouchingTriangles touching(callback, aabbMin, aabbMax, QueryRoom(callback));
        btScaledBvhTriangleMeshShape::processAllTriangles(&touching, aabbMin, aabbMax);
    }
};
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
    return std::make_unique<FilteredMeshShape>(d.bvh.get(), ToBullet(scale));
}
