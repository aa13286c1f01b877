/*
 * Builds a tube mesh by placing a ring of vertices at the clip start, at the path samples inside
 * the clip and at the clip end, then joining neighbouring rings with triangles. Build writes
 * everything: inner rings first, then the ends and caps, then the indices if the shape changed.
 * UpdateLengths is the cheaper route when the same samples still lie inside the clip; it rewrites
 * only the ends, the inner rings' u and the bounds. It relies on the circle, inner sample range
 * and inner bounds that Build left behind.
 */
#include "TubeGenerator.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include <algorithm>
#include <cmath>

namespace {
Vector3 MulPoint(const glm::mat4& m, const Vector3& p) { return Vector3(glm::vec3(m * glm::vec4(static_cast<const glm::vec3&>(p), 1.0f))); }
// The 3x3 part drops the translation, as directions need, but keeps any scale, so the result may
// not be unit length.
Vector3 MulVector(const glm::mat4& m, const Vector3& v) { return Vector3(glm::mat3(m) * static_cast<const glm::vec3&>(v)); }
}  // namespace

// Records the current settings while comparing, so a change is reported by one call and not by the
// next.
bool TubeGenerator::TakeSettingsChange() {
    const bool changed = sides != _builtSides || caps != _builtCaps || uvMode != _builtUvMode || rotation != _builtRotation;
    _builtSides = sides;
    _builtCaps = caps;
    _builtUvMode = uvMode;
    _builtRotation = rotation;
    return changed;
}

void TubeGenerator::Build(Mesh& mesh, const SplineComputer& path) {
    const int n = std::max(sides, 3);
    if (n != _circleSides || rotation != _circleRotation) {
        _circle.resize(static_cast<size_t>(n) + 1);
        // The last entry repeats the first angle one full turn later: 4 sides give 0, 90, 180, 270
        // and 360 degrees. That doubles the seam vertex, so v can end at 1 there while the first
        // vertex keeps 0.
        for (int j = 0; j <= n; ++j) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(n) + rotation * Mathf::Deg2Rad;
            _circle[static_cast<size_t>(j)] = Vector2(std::cos(a), std::sin(a));
        }
        _circleSides = n;
        _circleRotation = rotation;
    }

    const std::vector<SplineSample>& samples = path.samples();
    const double from = clipStart(), to = clipEnd();
    if (samples.empty() || to <= from) {
        mesh.vertices.clear();
        mesh.normals.clear();
        mesh.uv.clear();
        mesh.colors.clear();
        mesh.triangles.clear();
        mesh.SetBounds(Bounds());
        // A built tube has at least 2 rings, so 0 can't match and the next WriteTriangles fills
        // the emptied index buffer again.
        _indexedRings = 0;
        _builtEmpty = true;
        return;
    }

    // Rings: the clip start, every sample strictly inside the clip, the clip end.
    size_t inFirst = 0, inEnd = 0;
    InnerRings(path, from, to, inFirst, inEnd);
    // With samples at 0, 0.25, 0.5, 0.75 and 1 and a clip from 0.1 to 0.6, the samples at 0.25 and
    // 0.5 lie inside, giving 4 rings.
    const size_t rings = 2 + (inEnd - inFirst);
    const bool withCaps = caps && !path.closed;
    const size_t perRing = static_cast<size_t>(n) + 1;
    // Each cap is a centre plus a full ring copy. With 8 sides a ring has 9 vertices and the two
    // caps 20, so 4 rings make 36 + 20 = 56.
    const size_t capVertices = withCaps ? 2 * (perRing + 1) : 0;
    const size_t vertexCount = rings * perRing + capVertices;

    // Room for the whole path, so that a clip end moving back and forth never reallocates.
    const size_t most = (samples.size() + 2) * perRing + 2 * (perRing + 1);
    mesh.vertices.reserve(most);
    mesh.normals.reserve(most);
    mesh.uv.reserve(most);
    mesh.colors.reserve(most);
    // The sizes must be final before any ring is written, because WriteRing stores through raw
    // pointers and does not grow the arrays.
    mesh.vertices.resize(vertexCount);
    mesh.normals.resize(vertexCount);
    mesh.uv.resize(vertexCount);
    mesh.colors.resize(vertexCount);
    mesh.triangles.reserve((samples.size() + 1) * static_cast<size_t>(n) * 6 + 6 * static_cast<size_t>(n));

    // The inner rings first, so that their bounds are kept apart for UpdateLengths (the order of the
    // writes changes nothing else).
    _lo = Vector3(INFINITY, INFINITY, INFINITY);
    _hi = Vector3(-INFINITY, -INFINITY, -INFINITY);
    const float length = path.CalculateLength();
    // Slot 0 belongs to the clip start, so the first inner sample goes to ring 1.
    for (size_t k = inFirst; k < inEnd; ++k) WriteRing(mesh, 1 + k - inFirst, samples[k], UAlong(samples[k].percent, from, to, length));
    _innerLo = _lo;
    _innerHi = _hi;
    _builtInFirst = inFirst;
    _builtInEnd = inEnd;
    _builtEmpty = false;
    WriteEnds(mesh, path, rings, withCaps, from, to, length);
    WriteTriangles(mesh, rings, withCaps);
    Bounds b;
    b.SetMinMax(_lo, _hi);
    mesh.SetBounds(b);
}

// Shared by Build and UpdateLengths. The order matters: the caps copy vertices from the end rings
// and use the facings those rings store, so both rings come first and the last ring after ring 0.
void TubeGenerator::WriteEnds(Mesh& mesh, const SplineComputer& path, size_t rings, bool withCaps, double from, double to,
                              float length) {
    SplineSample start, end;
    path.EvaluateInPathSpace(from, start);
    path.EvaluateInPathSpace(to, end);
    WriteRing(mesh, 0, start, UAlong(from, from, to, length));
    WriteRing(mesh, rings - 1, end, UAlong(to, from, to, length));
    if (withCaps) {
        const size_t perRing = _circle.size();
        // The caps follow the rings in the vertex arrays. With 4 rings of 9 vertices the start cap
        // begins at 36 and copies the ring at 0; the end cap begins at 46 and copies the ring at
        // 27.
        WriteCap(mesh, rings * perRing, 0, false);
        WriteCap(mesh, rings * perRing + perRing + 1, (rings - 1) * perRing, true);
    }
}

// Returns false when the existing buffers don't fit the current clip or settings. Every such
// return comes before the first write, so the mesh is then unchanged.
bool TubeGenerator::UpdateLengths(Mesh& mesh, const SplineComputer& path) {
    const std::vector<SplineSample>& samples = path.samples();
    const double from = clipStart(), to = clipEnd();
    if (samples.empty() || to <= from) return _builtEmpty;  // still nothing to draw
    if (_builtEmpty || _circleSides != std::max(sides, 3)) return false;
    size_t inFirst = 0, inEnd = 0;
    InnerRings(path, from, to, inFirst, inEnd);
    // The clip ends may move as long as they pass no sample. With samples every 0.25, moving the
    // end from 0.6 to 0.7 keeps the range, while 0.8 takes in the sample at 0.75 and needs another
    // ring.
    if (inFirst != _builtInFirst || inEnd != _builtInEnd) return false;
    const size_t rings = 2 + (inEnd - inFirst);
    const bool withCaps = caps && !path.closed;
    const size_t perRing = _circle.size();
    // The vertex count also shows whether caps were switched on or off since the mesh was filled.
    if (mesh.vertices.size() != rings * perRing + (withCaps ? 2 * (perRing + 1) : 0)) return false;
    const float length = path.CalculateLength();
    for (size_t k = inFirst; k < inEnd; ++k) RewriteU(mesh, 1 + k - inFirst, UAlong(samples[k].percent, from, to, length));
    // Starting from the inner rings' box drops the reach of the old end rings, so the bounds can
    // shrink as well as grow.
    _lo = _innerLo;
    _hi = _innerHi;
    WriteEnds(mesh, path, rings, withCaps, from, to, length);
    Bounds b;
    b.SetMinMax(_lo, _hi);
    mesh.SetBounds(b);
    return true;
}

void TubeGenerator::InnerRings(const SplineComputer& path, double from, double to, size_t& first, size_t& end) const {
    const std::vector<SplineSample>& samples = path.samples();
    first = static_cast<size_t>(path.SampleIndexAbove(from));
    // Finds the first sample at or beyond the clip end, which needs the samples sorted by percent.
    // A sample exactly at the end is left out because the end ring already stands there. Searching
    // from first keeps end from falling below it, so the callers' unsigned subtraction can't wrap.
    end = static_cast<size_t>(std::lower_bound(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end(), to,
                                               [](const SplineSample& s, double p) { return s.percent < p; }) -
                              samples.begin());
}

// On a path 20 long with a clip from 0.25 to 0.75, percent 0.5 gives 0.5 for Clip, 10 for
// UniformClip, 0.5 for Clamp and 5 for UniformClamp. Clamp divides by the clip's width, so to must
// be above from; Build and UpdateLengths both return early otherwise.
float TubeGenerator::UAlong(double percent, double from, double to, float length) const {
    switch (uvMode) {
        case UVMode::Clip: return static_cast<float>(percent);
        case UVMode::UniformClip: return static_cast<float>(percent) * length;
        case UVMode::Clamp: return static_cast<float>((percent - from) / (to - from));
        case UVMode::UniformClamp: return static_cast<float>(percent - from) * length;
    }
    return 0.0f;
}

void TubeGenerator::RewriteU(Mesh& mesh, size_t ring, float u) {
    const size_t perRing = _circle.size();
    // Must stay the same formula as in WriteRing, or the inner rings' u would no longer line up
    // with the freshly written end rings.
    const float uu = u * uvScale.x + uvOffset.x;
    Vector2* uvs = mesh.uv.data() + ring * perRing;
    for (size_t j = 0; j < perRing; ++j) uvs[j].x = uu;
}

void TubeGenerator::WriteRing(Mesh& mesh, size_t ring, const SplineSample& s, float u) {
    const float radius = size * s.size * 0.5f;
    Vector3 centre = s.position, right = s.right(), up = s.normal, forward = s.direction;
    Vector3 rightN = right, upN = up;
    // The radii keep the matrix's scale so that the ring is scaled with the mesh space, while the
    // normals use separate unit axes.
    if (!identityTransform()) {
        const glm::mat4& m = toLocal();
        centre = MulPoint(m, centre);
        right = MulVector(m, right);
        up = MulVector(m, up);
        forward = MulVector(m, forward);
        rightN = right.normalized();
        upN = up.normalized();
    }
    const Vector3 rp = right * radius, upr = up * radius;
    const Color c = s.color * color;
    const size_t perRing = _circle.size();
    const size_t base = ring * perRing;
    // perRing counts the doubled seam vertex, so one less is the number of sides. With 8 sides,
    // vertex 2 gets v = 0.25 before scale and offset.
    const float invSides = 1.0f / static_cast<float>(perRing - 1);
    const float uu = u * uvScale.x + uvOffset.x;
    // Raw pointers: the stores into the mesh must not make the compiler reload them.
    const Vector2* circle = _circle.data();
    Vector3* positions = mesh.vertices.data() + base;
    Vector3* normals = mesh.normals.data() + base;
    Vector2* uvs = mesh.uv.data() + base;
    Color* colors = mesh.colors.data() + base;
    const float vScale = invSides * uvScale.y;
    for (size_t j = 0; j < perRing; ++j) {
        const Vector2 cs = circle[j];
        positions[j] = centre + rp * cs.x + upr * cs.y;
        normals[j] = rightN * cs.x + upN * cs.y;
        uvs[j] = Vector2(uu, static_cast<float>(j) * vScale + uvOffset.y);
        colors[j] = c;
    }
    // The ring's box: its centre plus, per axis, the reach of the ring's two radii.
    const glm::vec3 reach = glm::abs(static_cast<const glm::vec3&>(rp)) + glm::abs(static_cast<const glm::vec3&>(upr));
    // No point on the ring lies further out on an axis than the sum of both radii there, so the
    // box encloses the ring, though it may be larger than the tightest fit.
    _lo = glm::min(static_cast<const glm::vec3&>(_lo), static_cast<const glm::vec3&>(centre) - reach);
    _hi = glm::max(static_cast<const glm::vec3&>(_hi), static_cast<const glm::vec3&>(centre) + reach);
    // Caps face along the end rings' path direction; the last ring is written last. (Normalised only by
    // the caps: a square root per ring is a fair share of a rebuild.)
    if (ring == 0) _startFacing = forward;
    _endFacing = forward;
}

// A cap: a centre vertex and a copy of the end ring facing along the path (end) or against it (start).
void TubeGenerator::WriteCap(Mesh& mesh, size_t firstVertex, size_t ringVertex, bool atEnd) {
    const size_t perRing = _circle.size();
    const Vector3 normal = atEnd ? _endFacing.normalized() : Vector3(-_startFacing).normalized();
    Vector3 centre;
    // Stops before the doubled seam vertex, which would otherwise count twice and pull the centre
    // toward the seam.
    for (size_t j = 0; j + 1 < perRing; ++j) centre += mesh.vertices[ringVertex + j];
    centre = centre / static_cast<float>(perRing - 1);
    mesh.vertices[firstVertex] = centre;
    mesh.normals[firstVertex] = normal;
    mesh.uv[firstVertex] = Vector2(0.5f, 0.5f);
    mesh.colors[firstVertex] = mesh.colors[ringVertex];
    for (size_t j = 0; j < perRing; ++j) {
        // The rim is copied rather than shared because the ring's own normals point outward from
        // the tube, while the flat cap needs one normal throughout.
        mesh.vertices[firstVertex + 1 + j] = mesh.vertices[ringVertex + j];
        mesh.normals[firstVertex + 1 + j] = normal;
        // Maps the circle from -1..1 to 0..1 around the centre's (0.5, 0.5), so a rim vertex at
        // (1, 0) gets uv (1, 0.5).
        mesh.uv[firstVertex + 1 + j] = Vector2(0.5f + 0.5f * _circle[j].x, 0.5f + 0.5f * _circle[j].y);
        mesh.colors[firstVertex + 1 + j] = mesh.colors[ringVertex + j];
    }
}

void TubeGenerator::WriteTriangles(Mesh& mesh, size_t rings, bool withCaps) {
    const size_t perRing = _circle.size();
    const int n = static_cast<int>(perRing) - 1;
    // Two triangles per side between neighbouring rings and one per side for each cap: 4 rings
    // with 8 sides take 144 indices, and caps add 48.
    const size_t count = (rings - 1) * static_cast<size_t>(n) * 6 + (withCaps ? 6 * static_cast<size_t>(n) : 0);
    // The indices depend on nothing but ring count, sides and caps, so moved vertices can keep
    // them. The size test catches a buffer that was resized elsewhere.
    if (rings == _indexedRings && n == _indexedSides && withCaps == _indexedCaps && mesh.triangles.size() == count) return;
    mesh.triangles.resize(count);
    uint32_t* t = mesh.triangles.data();
    // Ring k, side j: a = (k, j), b = (k, j + 1), c = (k + 1, j), d = (k + 1, j + 1). With the angle
    // turning from the path's right toward its normal, (a, b, c) and (b, d, c) face outward.
    for (size_t k = 0; k + 1 < rings; ++k) {
        const uint32_t row = static_cast<uint32_t>(k * perRing), next = static_cast<uint32_t>((k + 1) * perRing);
        for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
            // With 9 vertices per ring, k = 1 and j = 2 give a = 11, b = 12, c = 20 and d = 21.
            // The doubled seam lets b and d reach the last vertex without wrapping back to the
            // first.
            const uint32_t a = row + j, b = a + 1, c = next + j, d = c + 1;
            *t++ = a;
            *t++ = b;
            *t++ = c;
            *t++ = b;
            *t++ = d;
            *t++ = c;
        }
    }
    if (withCaps) {
        // Must match the layout WriteEnds uses: the centre first, then its rim copy, with the end
        // cap straight after.
        const uint32_t startCap = static_cast<uint32_t>(rings * perRing);
        const uint32_t endCap = startCap + static_cast<uint32_t>(perRing) + 1;
        for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
            // The start cap faces back along the path, the end cap forward.
            *t++ = startCap;
            *t++ = startCap + 2 + j;
            *t++ = startCap + 1 + j;
            *t++ = endCap;
            *t++ = endCap + 1 + j;
            *t++ = endCap + 2 + j;
        }
    }
    _indexedRings = rings;
    _indexedSides = n;
    _indexedCaps = withCaps;
}
