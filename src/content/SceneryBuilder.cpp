/*
 * Turns the spawned level's path into flat-coloured scenery meshes and the settings of the ground
 * plane. BuildEnvironment only creates objects whose MeshFilter callbacks hold one shared state;
 * the first callback to run samples the track and the later ones reuse it. ShowGround writes the
 * ground into RenderSettings, while BuildProps fills one chunk's mesh with pillars and props. Each
 * chunk walks the whole track with the same seed and adds just what falls in its own stretch. The
 * shape helpers end in Triangle, which settles winding, normal and vertex colour. The level has to
 * be spawned before the first draw.
 */
#include "SceneryBuilder.h"
#include "flow/LevelManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {
constexpr float kSampleStep = 2.0f;     // world units between samples of the path
constexpr float kRunwayStep = 4.0f;

// A flat-shaded triangle of one colour, wound to face `outward` as every front face here.
void Triangle(Mesh& m, const Vector3& a, Vector3 b, Vector3 c, const Vector3& outward, const Color& color) {
    // The cross product follows the order of the corners, so callers may pass them either way
    // round: when it points against `outward`, b and c swap and the normal flips with them. That
    // is why b and c are copies. Only the sign of the dot product counts, so `outward` need not
    // have unit length.
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    n = n.normalized();
    const Vector3* corners[3] = {&a, &b, &c};
    // Triangles share no vertices, so each keeps its own normal and its edges stay hard.
    for (const Vector3* p : corners) m.colors[m.AddVertex(*p, n, Vector2(p->x, p->z))] = color;
    // The three corners were added last, so the first of them is at size - 3: with 12 vertices the
    // triangle is 9, 10, 11.
    const uint32_t i = static_cast<uint32_t>(m.vertices.size()) - 3;
    m.AddTriangle(i, i + 1, i + 2);
}

// The corners go round the edge in order, in either direction, and the cut runs from a to c. Both
// halves turn themselves towards `outward`, so one direction has to suit the whole face.
void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
          const Color& color) {
    Triangle(m, a, b, c, outward, color);
    Triangle(m, a, c, d, outward, color);
}

// A ring of `sides` points round `center` in the x-z plane, turned by `turn` radians.
Vector3 RingPoint(const Vector3& center, float radius, int k, int sides, float turn) {
    // k may equal `sides`: that is a full turn, which closes the ring on point 0.
    const float a = turn + 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(sides);
    return center + Vector3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
}

// An upright prism (sides ≥ 5 reads as a column) or, with `top` radius 0, a cone.
void Prism(Mesh& m, const Vector3& base, float radius, float top, float height, int sides, float turn, const Color& color,
           const Color& capColor) {
    const Vector3 up = base + Vector3(0.0f, height, 0.0f);
    for (int k = 0; k < sides; ++k) {
        const Vector3 b0 = RingPoint(base, radius, k, sides, turn), b1 = RingPoint(base, radius, k + 1, sides, turn);
        // The middle of the base edge seen from the axis, a horizontal vector that serves as
        // outward for the side. A cone's faces lean back, so there some height is added to it. The
        // underside gets no triangles.
        const Vector3 out = (b0 + b1) * 0.5f - base;
        if (top <= 0.0f) {
            Triangle(m, b0, b1, up, out + Vector3(0.0f, radius, 0.0f), color);
        } else {
            const Vector3 t0 = RingPoint(up, top, k, sides, turn), t1 = RingPoint(up, top, k + 1, sides, turn);
            Quad(m, b0, b1, t1, t0, out, color);
            Triangle(m, up, t0, t1, Vector3::up(), capColor);
        }
    }
}

void Box(Mesh& m, const Vector3& base, float width, float depth, float height, float turn, const Color& color, const Color& roof) {
    const float c = std::cos(turn), s = std::sin(turn);
    // Turns a local offset about the vertical axis and moves it to `base`, which is the middle of
    // the footprint.
    auto at = [&](float x, float y, float z) { return base + Vector3(x * c - z * s, y, x * s + z * c); };
    const float w = width * 0.5f, d = depth * 0.5f;
    const Vector3 p[8] = {at(-w, 0, -d), at(w, 0, -d), at(w, 0, d), at(-w, 0, d),
                          at(-w, height, -d), at(w, height, -d), at(w, height, d), at(-w, height, d)};
    const Vector3 center = base + Vector3(0.0f, height * 0.5f, 0.0f);
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order. The four
    // walls come first and the roof last, which `f == 4` below relies on; the underside is left
    // out.
    const int faces[5][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
    for (int f = 0; f < 5; ++f) {
        const Vector3 mid = (p[faces[f][0]] + p[faces[f][2]]) * 0.5f;
        Quad(m, p[faces[f][0]], p[faces[f][1]], p[faces[f][2]], p[faces[f][3]], mid - center, f == 4 ? roof : color);
    }
}

// A low sphere of `rings` bands, squashed to `squash` of its height; bands alternate the two colours
// (a wound yarn ball) and `jitter` roughens it (a rock). Its lowest third sinks into the ground.
void Ball(Mesh& m, const Vector3& center, float radius, float squash, int rings, int sides, const Color& a, const Color& b,
          float jitter, std::mt19937& rng) {
    std::uniform_real_distribution<float> rough(-jitter, jitter);
    std::vector<Vector3> grid(static_cast<size_t>((rings + 1) * (sides + 1)));
    for (int r = 0; r <= rings; ++r) {
        // Latitude runs from -90 degrees at r = 0 to 90 at r = rings; with 4 rings the rows lie at
        // -90, -45, 0, 45 and 90.
        const float lat = Mathf::PI * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        for (int k = 0; k <= sides; ++k) {
            const float lon = 2.0f * Mathf::PI * static_cast<float>(k % sides) / static_cast<float>(sides);
            // The pole rows keep the plain radius, so their points meet in one spot. A jitter of 0
            // takes no numbers from the generator.
            const float rr = radius * (1.0f + (r == 0 || r == rings || jitter <= 0.0f ? 0.0f : rough(rng)));
            grid[static_cast<size_t>(r * (sides + 1) + k)] =
                center + Vector3(std::cos(lat) * std::cos(lon) * rr, std::sin(lat) * rr * squash, std::cos(lat) * std::sin(lon) * rr);
        }
    }
    for (int k = 0; k < sides; ++k) grid[static_cast<size_t>(rings * (sides + 1) + sides)] = grid[static_cast<size_t>(rings * (sides + 1))];
    for (int r = 0; r < rings; ++r) {
        const Color& col = (r % 2 == 0) ? a : b;
        for (int k = 0; k < sides; ++k) {
            const Vector3& p00 = grid[static_cast<size_t>(r * (sides + 1) + k)];
            const Vector3& p01 = grid[static_cast<size_t>(r * (sides + 1) + k + 1)];
            const Vector3& p10 = grid[static_cast<size_t>((r + 1) * (sides + 1) + k)];
            const Vector3& p11 = grid[static_cast<size_t>((r + 1) * (sides + 1) + k + 1)];
            const Vector3 out = (p00 + p11) * 0.5f - center;
            // A pole row is a single spot, so a cell beside one has a triangle without area, which
            // is skipped: p00 and p01 coincide in the lowest band, p10 and p11 in the topmost.
            if (r > 0) Triangle(m, p00, p01, p11, out, col);
            if (r < rings - 1) Triangle(m, p00, p11, p10, out, col);
        }
    }
}

// Horizontal distance from `p` to the nearest road edge (negative on the road).
float ClearanceFrom(const SceneryBuilder::Track& t, const Vector3& p) {
    // Measured to the sampled points, not to the lines between them. A place 12 units from a
    // sample with half width 3 has 9 units of clearance. An empty track yields 1e9, which reads as
    // clear.
    float best = 1e9f;
    for (size_t i = 0; i < t.points.size(); ++i) {
        const float dx = p.x - t.points[i].x, dz = p.z - t.points[i].z;
        best = std::min(best, std::sqrt(dx * dx + dz * dz) - t.halfWidths[i]);
    }
    return best;
}

// Drawn after the track's opaque meshes (still opaque): the road and what stands on it hide most of the
// ground, and hidden pixels then cost no shading.
constexpr int kSceneryQueue = 2450;

std::shared_ptr<Material> MakeMaterial(const char* name) {
    auto m = Material::Create(name, ShaderKind::Lit);
    m->SetColor(Color::white());
    m->renderQueue = kSceneryQueue;
    return m;
}

// Null while there is no level manager or no spawned level. The track then stays empty, which
// turns the ground off and leaves the prop meshes empty.
SplineComputer* SpawnedPath() {
    if (LevelManager::agent == nullptr || !LevelManager::agent->spawnedLevel) return nullptr;
    return LevelManager::agent->spawnedLevel->GetComponent<SplineComputer>();
}
}  // namespace

SceneryBuilder::Track SceneryBuilder::Sample(const SplineComputer& path, const LevelConfig& level) {
    Track t;
    const float length = path.CalculateLength();
    // Written this way round so that a NaN length is turned away too. ShowGround and BuildProps
    // both check for the empty track this returns.
    if (!(length > 0.0f)) return t;
    // Rounded up, so the steps average no more than 2 units: a length of 101 gives 51 steps and 52
    // points.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
    float along = 0.0f;
    auto add = [&](const Vector3& p, float halfWidth) {
        // Straight distances between samples are summed, so `along` and `length` agree with the
        // points rather than with CalculateLength.
        if (!t.points.empty()) along += Vector3::Distance(t.points.back(), p);
        t.points.push_back(p);
        t.halfWidths.push_back(halfWidth);
        t.along.push_back(along);
    };
    for (int i = steps; i >= 0; --i) add(path.EvaluatePosition(static_cast<double>(i) / steps), 0.5f * level.roadWidth);
    const SplineSample finish = path.Evaluate(0.0);
    // The path's direction follows the rising parameter while the runner goes the other way, so it
    // is reversed to carry on past the finish.
    const Vector3 onward = Vector3(finish.direction * -1.0f).normalized();
    // Begins one step out, as the finish point itself is already in the track. A runway of 30 gets
    // 7 points, at 4 to 28 units.
    for (float d = kRunwayStep; d <= level.finishRunwayLength; d += kRunwayStep) {
        add(finish.position + onward * d, 0.5f * level.finishRunwayWidth);
    }
    t.lowest = t.points.front().y;
    for (const Vector3& p : t.points) t.lowest = std::min(t.lowest, p.y);
    t.length = along;
    return t;
}

// These settings are global, so the latest call decides the ground. An empty track turns the plane
// off.
void SceneryBuilder::ShowGround(const Track& track, const SceneryConfig::Ground& ground) {
    RenderSettings::ground = !track.points.empty();
    RenderSettings::groundHeight = track.lowest - ground.depth;
    RenderSettings::groundColor = ground.color;
    RenderSettings::groundPatternColor = ground.pattern;
    RenderSettings::groundStyle = static_cast<int>(ground.style);
    RenderSettings::groundScale = ground.scale;
}

void SceneryBuilder::BuildProps(Mesh& mesh, const Track& track, const SceneryConfig& config, const SceneryConfig::Theme& theme,
                                const LevelConfig& level, int chunk) {
    mesh.Clear();
    if (track.points.size() < 2 || track.length <= 0.0f) return;
    const float groundY = track.lowest - theme.ground.depth;
    const float chunkLength = track.length / static_cast<float>(kChunks);
    auto inChunk = [&](float along) {
        // The clamp covers a place at the very end of the track, which would otherwise give chunk
        // 12. With a length of 240 a chunk is 20 units, so 47 falls in chunk 2.
        return std::clamp(static_cast<int>(along / chunkLength), 0, kChunks - 1) == chunk;
    };
    // The level's own look: the seed comes from where its path lies.
    const Vector3 first = track.points.front();
    // The chunk number plays no part in the seed, so each chunk's build starts on the same
    // sequence. Rounding to a signed whole number first lets a negative sum wrap into the unsigned
    // seed.
    std::mt19937 rng(static_cast<uint32_t>(std::lround(first.x * 7.0f + first.z * 13.0f + track.length * 31.0f)));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    // Pillars under the road, from the ground to the slab's bottom (not under the runway's last stretch).
    if (theme.pillars) {
        // With a spacing of 16, pillars are due at 8, 24, 40 and so on. Each goes to the first
        // sample at or past its mark, so it stands right under a point of the road.
        float next = config.pillarSpacing * 0.5f;
        for (size_t i = 0; i < track.points.size(); ++i) {
            if (track.along[i] < next) continue;
            next += config.pillarSpacing;
            // `next` has already moved on, so pillars of other chunks are counted without being
            // built and the marks are the same in each chunk.
            if (!inChunk(track.along[i])) continue;
            const Vector3& p = track.points[i];
            const float top = p.y - level.roadThickness;
            // Where the slab's underside is less than half a unit above the ground no pillar is
            // made, which also keeps out negative heights.
            if (top - groundY < 0.5f) continue;
            Prism(mesh, Vector3(p.x, groundY, p.z), config.pillarWidth * 0.5f, config.pillarWidth * 0.45f, top - groundY, 6, 0.3f,
                  theme.pillarColor, theme.pillarColor);
        }
    }

    float totalWeight = 0.0f;
    for (const SceneryConfig::Prop& p : theme.props) totalWeight += p.weight;
    // The mesh may already hold pillars, so it has to be finished here just as at the end.
    if (theme.props.empty() || totalWeight <= 0.0f) {
        mesh.RecalculateBounds();
        mesh.MarkChanged();
        return;
    }
    // Both `i` and `along` only grow, so finding the sample just before each place takes one pass
    // over the track.
    size_t i = 0;
    for (float along = config.spacing * 0.5f; along < track.length; along += config.spacing) {
        while (i + 1 < track.points.size() && track.along[i + 1] < along) ++i;
        const Vector3& p0 = track.points[i];
        const Vector3& p1 = track.points[std::min(i + 1, track.points.size() - 1)];
        Vector3 forward = p1 - p0;
        forward.y = 0.0f;
        // Two samples in the same spot, or one right above the other, give no direction. The skip
        // comes before the draws and does not depend on the chunk.
        if (forward.sqrMagnitude() < 1e-6f) continue;
        forward = forward.normalized();
        // A quarter turn of `forward` in the x-z plane: (0, 0, 1) gives (1, 0, 0). `side` then
        // chooses the side of the road.
        const Vector3 right{forward.z, 0.0f, -forward.x};
        for (const float side : {-1.0f, 1.0f}) {
            // Every candidate draws the same numbers whichever chunk is being built, so chunks agree.
            const float pick = unit(rng) * totalWeight, reach = unit(rng), slide = unit(rng), sizeT = unit(rng), heightT = unit(rng),
                        turn = unit(rng) * 2.0f * Mathf::PI;
            if (!inChunk(along)) continue;
            size_t k = 0;
            // Walks the running sum of the weights until it reaches `pick`. With weights 3, 1, 2
            // and a pick of 3.5, the sum goes 3, then 4, and prop 1 is chosen. The bound on k
            // keeps a rounding error in the sum from running past the last prop.
            for (float w = theme.props[0].weight; w < pick && k + 1 < theme.props.size(); w += theme.props[++k].weight) {}
            const SceneryConfig::Prop& prop = theme.props[k];
            const float width = Mathf::Lerp(prop.minWidth, prop.maxWidth, sizeT);
            const float height = Mathf::Lerp(prop.minHeight, prop.maxHeight, heightT);
            // Nearer props are likelier: they are the ones that show the speed.
            const float nearest = 0.5f * level.roadWidth + config.nearest + 0.5f * width;
            // Squaring `reach` pulls props inwards: with nearest 10 and farthest 60, a reach of
            // 0.5 gives 10 + 50 × 0.25 = 22.5, not 35.
            const float distance = nearest + (config.farthest - nearest) * reach * reach;
            // Slides the prop up to half a spacing either way, 3.5 units at a spacing of 7, which
            // breaks up the even rows.
            const Vector3 at = p0 + right * (side * distance) + forward * ((slide - 0.5f) * config.spacing);
            // What rises above the road keeps further off by as much again, so no shape walls off the view.
            const float top = prop.shape == SceneryConfig::Shape::Ball ? width * 0.8f : height;
            const float rise = std::max(0.0f, groundY + top - p0.y);
            // Checked against the whole track, since a place clear of its own stretch can lie
            // close to another one after a bend. With nearest 5.5, width 4 and a rise of 3 it
            // needs 5.5 + 2 + 3 = 10.5 units.
            if (ClearanceFrom(track, at) < config.nearest + 0.5f * width + rise) continue;
            const Vector3 base{at.x, groundY, at.z};
            switch (prop.shape) {
            case SceneryConfig::Shape::Tree:
                // The trunk reaches 0.35 of the height and the crown starts at 0.3, so they
                // overlap and no gap shows: at height 10, the trunk ends at 3.5 and the crown
                // spans 3 to 10.
                Prism(mesh, base, width * 0.12f, width * 0.1f, height * 0.35f, 5, turn, prop.second, prop.second);
                Prism(mesh, base + Vector3(0.0f, height * 0.3f, 0.0f), width * 0.5f, 0.0f, height * 0.7f, 7, turn, prop.color, prop.color);
                break;
            case SceneryConfig::Shape::Ball:
                Ball(mesh, base + Vector3(0.0f, width * 0.3f, 0.0f), width * 0.5f, 1.0f, 5, 7, prop.color, prop.second, 0.0f, rng);
                break;
            case SceneryConfig::Shape::Block:
                // `slide` is used again for the depth, 0.6 to 1 of the width, so a block needs no
                // draw of its own.
                Box(mesh, base, width, width * (0.6f + 0.4f * slide), height, turn, prop.color, prop.second);
                break;
            case SceneryConfig::Shape::Column:
                Prism(mesh, base, width * 0.5f, width * 0.42f, height, 7, turn, prop.color, prop.second);
                break;
            case SceneryConfig::Shape::Rock:
                // Centred on the ground, so its lower half is buried. The squash turns the radius
                // into the height: width 4 and height 3 give 3 / 2 = 1.5, and 2 × 1.5 puts the top
                // 3 units up.
                Ball(mesh, base, width * 0.5f, height / std::max(width * 0.5f, 0.1f), 4, 6, prop.color, prop.second, 0.18f, rng);
                break;
            }
        }
    }
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

GameObject* SceneryBuilder::BuildEnvironment(const SceneryConfig& config, const SceneryConfig::Theme& theme, const LevelConfig& level) {
    GameObject* root = GameObject::Create(theme.name + " Environment");
    root->SetActive(false);  // the theme switches it on

    // The track is sampled once, by whichever mesh is drawn first, for all of them.
    struct Shared {
        SceneryConfig config;
        SceneryConfig::Theme theme;
        LevelConfig level;
        bool sampled = false;
        Track track;
        const Track& Get() {
            if (!sampled) {
                // Set before the lookup, so the path is looked for once, and a track left empty
                // here stays empty.
                sampled = true;
                if (const SplineComputer* path = SpawnedPath()) track = Sample(*path, level);
            }
            return track;
        }
    };
    // Holds copies, and the callbacks share ownership of them, so the caller need not keep its
    // config, theme and level. The values follow the member order of Shared.
    auto shared = std::make_shared<Shared>(Shared{config, theme, level, false, {}});

    // The ground is drawn by the sky's pass (RenderSettings' ground plane): this object only hands it the
    // height below the spawned level when the environment is first drawn, and draws no mesh itself.
    GameObject* ground = GameObject::Create("Ground", &root->transform());
    ground->AddComponent<MeshFilter>()->buildWhenDrawn = [shared](Mesh&) { ShowGround(shared->Get(), shared->theme.ground); };
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial("Ground"));

    const auto propMaterial = MakeMaterial("Scenery");
    for (int chunk = 0; chunk < kChunks; ++chunk) {
        GameObject* props = GameObject::Create("Props " + std::to_string(chunk), &root->transform());
        // `chunk` is captured by value because the callback runs long after the loop has ended.
        props->AddComponent<MeshFilter>()->buildWhenDrawn = [shared, chunk](Mesh& m) {
            BuildProps(m, shared->Get(), shared->config, shared->theme, shared->level, chunk);
        };
        props->AddComponent<MeshRenderer>()->SetSharedMaterial(propMaterial);
    }
    return root;
}
