/*
 * Builds track geometry from flat quads and frame-to-frame strips. Faces never share vertices with
 * one another, so each keeps its own normals, and the winding of a triangle is settled from its
 * normal rather than from the order its corners were given in. Slab and Wedge return a new mesh,
 * while AppendBox adds to one the caller holds and leaves the call to Finish until the last box is
 * in.
 */
#include "TrackMeshes.h"

namespace {
// A triangle whose front faces `outward` (Cross(b − a, c − a) along it), whatever order it is given in.
void Triangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(n, outward) < 0.0f) std::swap(b, c);
    m.AddTriangle(a, b, c);
}

// The corners must run round the edge of the face, in either direction, because it is cut along
// the diagonal from p[0] to p[2].
void Quad(Mesh& m, const Vector3 (&p)[4], const Vector3& normal) {
    const uint32_t a = m.AddVertex(p[0], normal, {0, 0});
    const uint32_t b = m.AddVertex(p[1], normal, {1, 0});
    const uint32_t c = m.AddVertex(p[2], normal, {1, 1});
    const uint32_t d = m.AddVertex(p[3], normal, {0, 1});
    Triangle(m, a, b, c, normal);
    Triangle(m, a, c, d, normal);
}

// One long face of a slab: edge (first[i], second[i]) at every frame, joined frame to frame.
void Strip(Mesh& m, const std::vector<Vector3>& first, const std::vector<Vector3>& second,
           const std::vector<Vector3>& normals, const std::vector<float>& along) {
    // The mesh may already hold earlier strips, so this strip's indices count from here.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (size_t i = 0; i < first.size(); ++i) {
        m.AddVertex(first[i], normals[i], {0.0f, along[i]});
        m.AddVertex(second[i], normals[i], {1.0f, along[i]});
    }
    for (uint32_t i = 0; i + 1 < first.size(); ++i) {
        const uint32_t a0 = base + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        // Only the sign of a dot product with this is used, so the sum of the two normals needs no
        // scaling.
        const Vector3 outward = normals[i] + normals[i + 1];
        Triangle(m, a0, b0, a1, outward);
        Triangle(m, b0, b1, a1, outward);
    }
}
}  // namespace

std::shared_ptr<Mesh> TrackMeshes::Slab(const std::vector<PathFrame>& frames, float lateral, float halfWidth,
                                        float top, float bottom, const Vector3& origin) {
    auto mesh = std::make_shared<Mesh>();
    const size_t n = frames.size();
    // The end faces need a neighbouring frame to point away from, so fewer than two frames give an
    // empty mesh, not null.
    if (n < 2) return mesh;
    std::vector<Vector3> tl(n), tr(n), bl(n), br(n), up(n), down(n), left(n), right(n);
    std::vector<float> along(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const PathFrame& f = frames[i];
        const Vector3 c = f.At(lateral, 0.0f) - origin;
        tl[i] = c - f.right * halfWidth + f.up * top;
        tr[i] = c + f.right * halfWidth + f.up * top;
        bl[i] = c - f.right * halfWidth + f.up * bottom;
        br[i] = c + f.right * halfWidth + f.up * bottom;
        up[i] = f.up;
        down[i] = f.up * -1.0f;
        left[i] = f.right * -1.0f;
        right[i] = f.right;
        // Measured between frame positions, not along the shifted edges, so both edges of a strip
        // share one texture coordinate at each frame.
        if (i > 0) along[i] = along[i - 1] + Vector3::Distance(frames[i - 1].position, f.position);
    }
    Strip(*mesh, tl, tr, up, along);
    Strip(*mesh, bl, br, down, along);
    Strip(*mesh, tl, bl, left, along);
    Strip(*mesh, tr, br, right, along);
    const Vector3 startOut = Vector3(frames[0].position - frames[1].position).normalized();
    const Vector3 endOut = Vector3(frames[n - 1].position - frames[n - 2].position).normalized();
    Quad(*mesh, {tl[0], tr[0], br[0], bl[0]}, startOut);
    Quad(*mesh, {tl[n - 1], tr[n - 1], br[n - 1], bl[n - 1]}, endOut);
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> TrackMeshes::Wedge(float width, float length, float height) {
    auto mesh = std::make_shared<Mesh>();
    Mesh& m = *mesh;
    const float w = width * 0.5f;
    const Vector3 nearL{-w, 0, 0}, nearR{w, 0, 0}, farL{-w, 0, length}, farR{w, 0, length};
    const Vector3 topL{-w, height, length}, topR{w, height, length};
    // For length 4 and height 3 this is (0, -4, 3), or (0, -0.8, 0.6) at unit length; the sign
    // test below turns it to (0, 0.8, -0.6), up and out of the slope.
    const Vector3 slope = Vector3::Cross(Vector3(1, 0, 0), Vector3(0, height, length)).normalized();
    Quad(m, {nearL, nearR, topR, topL}, slope.y < 0.0f ? Vector3(slope * -1.0f) : slope);
    Quad(m, {nearL, nearR, farR, farL}, Vector3::down());
    Quad(m, {farL, farR, topR, topL}, Vector3::forward());
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 a{side * w, 0, 0}, b{side * w, 0, length}, c{side * w, height, length};
        const Vector3 normal{side, 0, 0};
        // C++ does not fix the order in which these three AddVertex calls run, but each index
        // still belongs to its own corner.
        Triangle(m, m.AddVertex(a, normal, {0, 0}), m.AddVertex(b, normal, {1, 0}), m.AddVertex(c, normal, {1, 1}), normal);
    }
    Finish(m);
    return mesh;
}

void TrackMeshes::AppendBox(Mesh& mesh, const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            Vector3 normal;
            normal[axis] = sign;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 p[4];
            for (int k = 0; k < 4; ++k) {
                Vector3 offset;
                offset[axis] = sign * h[axis];
                // k = 0 to 3 gives the (u, v) signs (-,-), (+,-), (+,+), (-,+), the round-the-edge
                // order Quad needs.
                offset[u] = (k == 0 || k == 3 ? -1.0f : 1.0f) * h[u];
                offset[v] = (k < 2 ? -1.0f : 1.0f) * h[v];
                p[k] = center + offset;
            }
            Quad(mesh, p, normal);
        }
    }
}

void TrackMeshes::Finish(Mesh& mesh) {
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}
