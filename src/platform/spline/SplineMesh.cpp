/*
 * Bends repeated copies of piece meshes along a path and writes them all into one mesh. Build
 * settles each channel's copy count and sizes the buffers from it, then BuildChannel fills them
 * channel by channel through two shared cursors, so both must skip the same channels. The box of
 * the written vertices gathers in _lo and _hi, and TakeSettingsChange compares the channels with
 * the state it last recorded.
 */
#include "SplineMesh.h"
#include "platform/render/Mesh.h"
#include <algorithm>
#include <cmath>

namespace {
Vector3 MulPoint(const glm::mat4& m, const Vector3& p) { return Vector3(glm::vec3(m * glm::vec4(static_cast<const glm::vec3&>(p), 1.0f))); }
Vector3 MulVector(const glm::mat4& m, const Vector3& v) { return Vector3(glm::mat3(m) * static_cast<const glm::vec3&>(v)); }
// The piece's extent along z, read from its vertices (its stored bounds may be stale).
void ZRange(const Mesh& m, float& lo, float& extent) {
    // For a mesh without vertices lo stays at infinity; both callers skip such pieces first.
    lo = INFINITY;
    float hi = -INFINITY;
    for (const Vector3& v : m.vertices) {
        lo = std::min(lo, v.z);
        hi = std::max(hi, v.z);
    }
    extent = m.vertices.empty() ? 0.0f : hi - lo;
}
}  // namespace

SplineMesh::Channel& SplineMesh::AddChannel(std::shared_ptr<Mesh> piece) {
    Channel& c = channels.emplace_back();
    c.mesh = std::move(piece);
    return c;
}

// Compares each channel with its recorded state and stores the new one in the same pass, so a
// change is reported once. There is no early exit, as that would leave later entries stale and
// report them again on the next call.
bool SplineMesh::TakeSettingsChange() {
    bool changed = _seen.size() != channels.size();
    _seen.resize(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        const Seen now{c.mesh.get(), c.mesh ? c.mesh->version() : 0, c.count, c.autoCount, c.clipFrom, c.clipTo, c.scale, c.offset};
        if (!(now == _seen[i])) {
            changed = true;
            _seen[i] = now;
        }
    }
    return changed;
}

void SplineMesh::Build(Mesh& mesh, const SplineComputer& path) {
    const double from = clipStart(), to = clipEnd();
    const float length = path.CalculateLength(from, to);
    // Counts first (auto counts follow the length), then the exact buffer sizes.
    size_t vertices = 0, indices = 0;
    for (Channel& c : channels) {
        if (!c.mesh || c.mesh->vertices.empty()) continue;
        if (c.autoCount) {
            const double share = std::clamp(c.clipTo, 0.0, 1.0) - std::clamp(c.clipFrom, 0.0, 1.0);
            float zMin, zSize;
            ZRange(*c.mesh, zMin, zSize);
            const float pieceLength = zSize * c.scale.z;
            const float span = length * static_cast<float>(std::max(share, 0.0));
            // The cast rounds down, so pieces stretch rather than shrink once one fits: a span of
            // 5 with pieces 1.5 long gives 3 copies of about 1.67 each. A flat piece, or a span
            // shorter than one piece, still gets one copy.
            c.count = span <= 0.0f ? 0 : (pieceLength > 1e-6f ? std::max(1, static_cast<int>(span / pieceLength)) : 1);
        }
        // A negative count adds nothing here, matching BuildChannel, which returns for it.
        const size_t copies = static_cast<size_t>(std::max(c.count, 0));
        vertices += copies * c.mesh->vertices.size();
        indices += copies * c.mesh->triangles.size();
    }
    if (path.samples().empty() || to <= from) vertices = indices = 0;
    mesh.vertices.resize(vertices);
    mesh.normals.resize(vertices);
    mesh.uv.resize(vertices);
    mesh.colors.resize(vertices);
    mesh.triangles.resize(indices);
    _lo = Vector3(INFINITY, INFINITY, INFINITY);
    _hi = Vector3(-INFINITY, -INFINITY, -INFINITY);
    if (vertices > 0) {
        size_t v = 0, i = 0;
        for (Channel& c : channels) BuildChannel(mesh, path, c, v, i);
    }
    Bounds b;
    // With nothing written the corners are still at plus and minus infinity, so the default box is
    // kept instead.
    if (vertices > 0) b.SetMinMax(_lo, _hi);
    mesh.SetBounds(b);
    TakeSettingsChange();  // auto counts were written back; do not count that as a change next frame
}

void SplineMesh::BuildChannel(Mesh& mesh, const SplineComputer& path, Channel& c, size_t& vertex, size_t& index) {
    if (!c.mesh || c.mesh->vertices.empty() || c.count <= 0) return;
    const Mesh& piece = *c.mesh;
    const double genFrom = clipStart(), genTo = clipEnd();
    // The channel's fractions are taken within the generator's clip: a clip of 0.2 to 0.8 and a
    // channel from 0.5 to 1 give 0.5 to 0.8, and three copies then take 0.1 each.
    const double from = genFrom + (genTo - genFrom) * std::clamp(c.clipFrom, 0.0, 1.0);
    const double to = genFrom + (genTo - genFrom) * std::clamp(c.clipTo, 0.0, 1.0);
    const double share = (to - from) / c.count;
    float zMin, zSize;
    ZRange(piece, zMin, zSize);
    const bool hasColors = piece.colors.size() == piece.vertices.size();
    const bool hasNormals = piece.normals.size() == piece.vertices.size();
    const bool hasUv = piece.uv.size() == piece.vertices.size();
    SplineSample s;
    for (int copy = 0; copy < c.count; ++copy) {
        const uint32_t base = static_cast<uint32_t>(vertex);
        for (size_t k = 0; k < piece.vertices.size(); ++k) {
            const Vector3& pv = piece.vertices[k];
            const double f = zSize > 1e-6f ? static_cast<double>((pv.z - zMin) / zSize) : 0.0;
            // A copy's far end (f = 1) lands on the same percent as the next copy's near end (f =
            // 0), so neighbours meet without a gap.
            path.EvaluateInPathSpace(from + (copy + f) * share, s);
            const Vector3 right = s.right();
            // The size factors widen the piece but not its offset, which stays in plain units.
            // scale.z has no part here; it only affects the automatic count.
            const float across = size * s.size;
            Vector3 p = s.position + right * (pv.x * c.scale.x * across + c.offset.x) +
                        s.normal * (pv.y * c.scale.y * across + c.offset.y);
            Vector3 n = hasNormals ? Vector3(right * piece.normals[k].x + s.normal * piece.normals[k].y +
                                             s.direction * piece.normals[k].z)
                                   : s.normal;
            if (!identityTransform()) {
                p = MulPoint(toLocal(), p);
                n = MulVector(toLocal(), n).normalized();
            }
            mesh.vertices[vertex] = p;
            mesh.normals[vertex] = n;
            mesh.uv[vertex] = hasUv ? piece.uv[k] * uvScale + uvOffset : uvOffset;
            mesh.colors[vertex] = (hasColors ? piece.colors[k] : Color::white()) * s.color * color;
            _lo = glm::min(static_cast<const glm::vec3&>(_lo), static_cast<const glm::vec3&>(p));
            _hi = glm::max(static_cast<const glm::vec3&>(_hi), static_cast<const glm::vec3&>(p));
            ++vertex;
        }
        // The piece's indices start at 0, so each copy shifts them by its own first vertex, taken
        // before the loop above moved the cursor.
        for (uint32_t t : piece.triangles) mesh.triangles[index++] = base + t;
    }
}
