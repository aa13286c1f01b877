#include "YarnBallMesh.h"
#include "platform/math/Gradient.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Primitives.h"
#include <array>
#include <cmath>
#include <vector>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kCoreRadius = 0.9f;
constexpr float kStrandRadius = 0.05f;   // of one turn's yarn
constexpr float kTailRadius = 0.07f;     // the loose strand, a little thicker so it reads on the ground
constexpr float kTurnRadius = 0.93f;     // of the turns' centre line; each band lies a little further out
constexpr float kBandLift = 0.012f;      // so that crossing bands do not fight in depth
constexpr int kTurnsPerBand = 7;
constexpr float kTurnSpacing = 0.105f;   // radians of latitude between turns: they touch
constexpr int kTurnSegments = 48;
constexpr int kTubeSides = 6;
constexpr float kCoreShade = 0.5f;       // the core shows only between turns, in their shadow
constexpr float kOddTurnShade = 0.86f;   // every other turn of a band, so each reads as its own strand
constexpr int kCoreSegments = 24;
constexpr int kCoreRings = 16;
constexpr size_t kVerticesPerBand = static_cast<size_t>(kTurnsPerBand) * kTurnSegments * kTubeSides;

Color BandColor(const Gradient& colors, int band) {
    return colors.Evaluate((static_cast<float>(band) + 0.5f) / static_cast<float>(YarnBallMesh::kBands));
}

Color Shaded(const Color& c, float shade) { return Color(c.r * shade, c.g * shade, c.b * shade, 1.0f); }

// Tube rings along `centres` (open ends), in `shade` of the material's colour.
void AddTube(Mesh& mesh, const std::vector<Vector3>& centres, bool closed, float radius, float shade) {
    const size_t n = centres.size();
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = centres[i];
        const Vector3& prev = centres[closed ? (i + n - 1) % n : (i == 0 ? 0 : i - 1)];
        const Vector3& next = centres[closed ? (i + 1) % n : (i + 1 == n ? n - 1 : i + 1)];
        const Vector3 tangent = Vector3(next - prev).normalized();
        // A side vector square to the tangent, away from the ball's centre where it can be.
        Vector3 out = Vector3(p - tangent * Vector3::Dot(p, tangent));
        if (out.magnitude() < 1e-4f) out = Vector3::Cross(tangent, Vector3::right());
        out = out.normalized();
        const Vector3 side = Vector3::Cross(tangent, out).normalized();
        for (int s = 0; s < kTubeSides; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kTubeSides);
            const Vector3 normal = Vector3(out * std::cos(a) + side * std::sin(a));
            mesh.AddVertex(Vector3(p + normal * radius), normal, Vector2(static_cast<float>(s) / kTubeSides, static_cast<float>(i) / static_cast<float>(n)));
            mesh.colors.back() = Color(shade, shade, shade, 1.0f);
        }
    }
    const size_t rings = closed ? n : n - 1;
    for (size_t i = 0; i < rings; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(i * kTubeSides);
        const uint32_t b = first + static_cast<uint32_t>(((i + 1) % n) * kTubeSides);
        for (int s = 0; s < kTubeSides; ++s) {
            const uint32_t s1 = static_cast<uint32_t>((s + 1) % kTubeSides);
            mesh.AddTriangle(a + static_cast<uint32_t>(s), b + static_cast<uint32_t>(s), b + s1);
            mesh.AddTriangle(a + static_cast<uint32_t>(s), b + s1, a + s1);
        }
    }
}

// Front faces wind so that Cross(b − a, c − a) points out, as every mesh here: turn the triangles
// whose winding disagrees with their vertices' normals.
void OrientTriangles(Mesh& mesh) {
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vector3& a = mesh.vertices[mesh.triangles[t]];
        const Vector3& b = mesh.vertices[mesh.triangles[t + 1]];
        const Vector3& c = mesh.vertices[mesh.triangles[t + 2]];
        const Vector3 n = Vector3(mesh.normals[mesh.triangles[t]] + mesh.normals[mesh.triangles[t + 1]] + mesh.normals[mesh.triangles[t + 2]]);
        if (Vector3::Dot(Vector3::Cross(Vector3(b - a), Vector3(c - a)), n) < 0.0f) std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
    }
}

void Finish(Mesh& mesh) {
    OrientTriangles(mesh);
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

std::shared_ptr<Mesh> MakeBall() {
    std::shared_ptr<Mesh> mesh = Primitives::Sphere(kCoreRadius, kCoreSegments, kCoreRings);
    for (Color& c : mesh->colors) c = Color(kCoreShade, kCoreShade, kCoreShade, 1.0f);
    // Band axes spread over the sphere, each band also turned about its axis so turns do not line up.
    static constexpr std::array<std::array<float, 3>, YarnBallMesh::kBands> kAxes = {{
        {0.0f, 1.0f, 0.0f}, {1.0f, 0.15f, 0.2f}, {0.1f, 0.3f, 1.0f},
        {0.7f, 0.7f, -0.3f}, {-0.6f, 0.5f, 0.6f}, {0.5f, -0.4f, 0.75f},
    }};
    std::vector<Vector3> turn(kTurnSegments);
    for (size_t b = 0; b < kAxes.size(); ++b) {
        const Vector3 axis = Vector3(kAxes[b][0], kAxes[b][1], kAxes[b][2]).normalized();
        const Quaternion toAxis = Quaternion::FromToRotation(Vector3::up(), axis);
        const float r = kTurnRadius + kBandLift * static_cast<float>(b);
        for (int k = 0; k < kTurnsPerBand; ++k) {
            const float latitude = (static_cast<float>(k) - 0.5f * static_cast<float>(kTurnsPerBand - 1)) * kTurnSpacing;
            for (int i = 0; i < kTurnSegments; ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kTurnSegments);
                const Vector3 p(r * std::cos(latitude) * std::cos(a), r * std::sin(latitude), r * std::cos(latitude) * std::sin(a));
                turn[static_cast<size_t>(i)] = toAxis * p;
            }
            // Neighbouring turns differ a little in shade, so each reads as its own strand.
            AddTube(*mesh, turn, true, kStrandRadius, k % 2 == 0 ? 1.0f : kOddTurnShade);
        }
    }
    Finish(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MakeTail() {
    auto mesh = std::make_shared<Mesh>();
    // From inside the ball, out low at the back, then lying on the ground with a lazy bend.
    // It lies a little above the ball's foot, so that it shows over the finish tiles' raised surfaces.
    const Vector3 keys[] = {{0.0f, -0.7f, -0.45f}, {0.0f, -0.86f, -0.6f}, {0.05f, -0.9f, -0.95f},
                            {0.15f, -0.9f, -1.25f}, {0.05f, -0.9f, -1.5f}, {-0.06f, -0.9f, -1.7f}};
    constexpr int kPerSpan = 8;
    std::vector<Vector3> centres;
    const int spans = static_cast<int>(std::size(keys)) - 1;
    for (int s = 0; s < spans; ++s) {
        // Catmull-Rom through the keys.
        const Vector3& p0 = keys[std::max(s - 1, 0)];
        const Vector3& p1 = keys[s];
        const Vector3& p2 = keys[s + 1];
        const Vector3& p3 = keys[std::min(s + 2, spans)];
        for (int i = 0; i < kPerSpan || (s == spans - 1 && i == kPerSpan); ++i) {
            const float t = static_cast<float>(i) / kPerSpan;
            const float t2 = t * t, t3 = t2 * t;
            centres.push_back(Vector3((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                                       (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) * 0.5f));
        }
    }
    AddTube(*mesh, centres, false, kTailRadius, 1.0f);
    Finish(*mesh);
    return mesh;
}
}  // namespace

const std::shared_ptr<Mesh>& YarnBallMesh::Ball() {
    static const std::shared_ptr<Mesh> mesh = MakeBall();
    return mesh;
}

const std::shared_ptr<Mesh>& YarnBallMesh::Tail() {
    static const std::shared_ptr<Mesh> mesh = MakeTail();
    return mesh;
}

void YarnBallMesh::PaintBall(Mesh& ball, const Gradient& colors) {
    const size_t core = ball.colors.size() - kVerticesPerBand * kBands;
    const Color middle = colors.Evaluate(0.5f);
    for (size_t i = 0; i < core; ++i) ball.colors[i] = Shaded(middle, kCoreShade);
    for (int b = 0; b < kBands; ++b) {
        const Color c = BandColor(colors, b);
        const size_t from = core + kVerticesPerBand * static_cast<size_t>(b);
        for (size_t i = 0; i < kVerticesPerBand; ++i) {
            const size_t turn = i / (static_cast<size_t>(kTurnSegments) * kTubeSides);
            ball.colors[from + i] = Shaded(c, turn % 2 == 0 ? 1.0f : kOddTurnShade);
        }
    }
    ball.MarkChanged();
}

void YarnBallMesh::PaintTail(Mesh& tail, const Gradient& colors) {
    const Color c = BandColor(colors, kBands - 1);
    for (Color& v : tail.colors) v = c;
    tail.MarkChanged();
}
