/*
 * Draws a list of coloured meshes into a square RGBA image on the CPU, without perspective. Render
 * turns the vertices into view space, fits their bounds to the image, fills the triangles against
 * a depth buffer at double resolution, then averages down and adds an outline. RenderModel and
 * RenderFigure only assemble the list and leave the drawing to Render. Nothing is kept between
 * calls, and the items borrow their meshes and gradients, which must stay alive until Render
 * returns.
 */
#include "IconRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Samples along each side of a pixel, so four are averaged for one output pixel.
constexpr int kSupersample = 2;
constexpr float kMargin = 0.08f;  // of the image, on each side
constexpr float kStripesPerUnit = 14.0f;

// Blends between eight evenly spaced colours, with t clamped to 0 to 1. At 0.5 the position is
// 3.5, halfway between colours 3 and 4. At 1 the index is held at 6 with a fraction of 1, which
// gives the last colour without reading past it.
Color Gradient8(const std::array<Color, 8>& g, float t) {
    const float x = std::clamp(t, 0.0f, 1.0f) * 7.0f;
    const int i = std::min(static_cast<int>(x), 6);
    return Color::Lerp(g[static_cast<size_t>(i)], g[static_cast<size_t>(i + 1)], x - static_cast<float>(i));
}

struct Vertex {
    Vector3 p;  // view space: x right, y up, z away from the viewer
    Vector3 n;
    Color c;
};
}  // namespace

std::vector<uint8_t> IconRenderer::Render(const std::vector<Item>& items, int size, float yawDegrees, float pitchDegrees) {
    const int w = size * kSupersample;
    // The subject turns to face the viewer, who looks along +z.
    const Quaternion view = Quaternion::Euler(-pitchDegrees, 0.0f, 0.0f) * Quaternion::Euler(0.0f, 180.0f + yawDegrees, 0.0f);
    // Holds one entry for each item, in the same order. An item without a mesh still adds an empty
    // entry, because the drawing loop looks vertices up by item index.
    std::vector<std::vector<Vertex>> meshes;
    const float big = std::numeric_limits<float>::max();
    Vector3 lo(big, big, big), hi(-big, -big, -big);
    for (const Item& item : items) {
        std::vector<Vertex> vs;
        if (item.mesh == nullptr) {
            meshes.push_back(vs);
            continue;
        }
        // Measured in the mesh's own coordinates, before scale and rotation, so a gradient follows
        // a limb along its length even when the limb is tilted.
        float minY = std::numeric_limits<float>::max(), maxY = -minY;
        for (const Vector3& v : item.mesh->vertices) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        const Quaternion r = view * item.rotation;
        for (size_t i = 0; i < item.mesh->vertices.size(); ++i) {
            const Vector3& v = item.mesh->vertices[i];
            const Vector3 world = item.position + item.rotation * Vector3::Scale(item.scale, v);
            Vertex out;
            out.p = view * world;
            const Vector3 n = i < item.mesh->normals.size() ? item.mesh->normals[i] : Vector3::up();
            // Dividing by the scale keeps normals perpendicular to the surface when a mesh is
            // stretched unevenly. It requires every scale component to be non-zero.
            out.n = (r * Vector3(n.x / item.scale.x, n.y / item.scale.y, n.z / item.scale.z)).normalized();
            out.c = item.color;
            if (item.gradient != nullptr) {
                // A mesh with no height takes the colour at the start of its range instead of
                // dividing by zero.
                const float t = maxY > minY ? (v.y - minY) / (maxY - minY) : 0.0f;
                out.c = Gradient8(*item.gradient, item.from + (item.to - item.from) * t);
                // The absolute sine repeats 14 times per unit of height, varying brightness
                // between 0.86 and 1. It uses the height before the view turn, so the bands run
                // level from one piece to the next.
                const float stripe = 0.86f + 0.14f * std::abs(std::sin(world.y * kStripesPerUnit * 3.14159265f));
                out.c = Color(out.c.r * stripe, out.c.g * stripe, out.c.b * stripe, 1.0f);
            }
            lo = Vector3(std::min(lo.x, out.p.x), std::min(lo.y, out.p.y), std::min(lo.z, out.p.z));
            hi = Vector3(std::max(hi.x, out.p.x), std::max(hi.y, out.p.y), std::max(hi.z, out.p.z));
            vs.push_back(out);
        }
        meshes.push_back(std::move(vs));
    }
    std::vector<float> color(static_cast<size_t>(w * w * 4), 0.0f);
    std::vector<uint8_t> image(static_cast<size_t>(size * size * 4), 0);
    // The bounds are still inverted when no vertex was seen, and the image is returned fully
    // transparent.
    if (hi.x < lo.x) return image;

    // The larger of width and height sets one scale for both axes, so the subject keeps its
    // proportions. The small minimum avoids a division by zero for a single point.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    const float k = static_cast<float>(w) * (1.0f - 2.0f * kMargin) / extent;
    const float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f;
    // Centres the subject and leaves y pointing up, so row 0 of the finished image is its bottom
    // row.
    const auto toScreen = [&](const Vector3& p) {
        return Vector3((p.x - cx) * k + static_cast<float>(w) * 0.5f, (p.y - cy) * k + static_cast<float>(w) * 0.5f, p.z);
    };
    const Vector3 light = Vector3(-0.45f, 0.75f, -0.5f).normalized();  // toward the light: up, left, front
    std::vector<float> depth(static_cast<size_t>(w * w), std::numeric_limits<float>::max());

    for (size_t m = 0; m < items.size(); ++m) {
        const Mesh* mesh = items[m].mesh;
        if (mesh == nullptr) continue;
        const std::vector<Vertex>& vs = meshes[m];
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
            const Vertex* v[3] = {&vs[mesh->triangles[t]], &vs[mesh->triangles[t + 1]], &vs[mesh->triangles[t + 2]]};
            const Vector3 s0 = toScreen(v[0]->p), s1 = toScreen(v[1]->p), s2 = toScreen(v[2]->p);
            // Twice the signed area. Triangles of both windings are drawn: dividing by the signed
            // value below makes the weights positive inside either way. Those seen edge-on are
            // skipped before that division.
            const float area = (s1.x - s0.x) * (s2.y - s0.y) - (s2.x - s0.x) * (s1.y - s0.y);
            if (std::abs(area) < 1e-8f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s0.x, s1.x, s2.x}))));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({s0.x, s1.x, s2.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s0.y, s1.y, s2.y}))));
            const int y1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({s0.y, s1.y, s2.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // The weights of the three corners at the pixel's centre, adding up to 1. A
                    // negative one means the centre is outside the triangle.
                    const float b0 = ((s1.x - px) * (s2.y - py) - (s2.x - px) * (s1.y - py)) / area;
                    const float b1 = ((s2.x - px) * (s0.y - py) - (s0.x - px) * (s2.y - py)) / area;
                    const float b2 = 1.0f - b0 - b1;
                    if (b0 < 0.0f || b1 < 0.0f || b2 < 0.0f) continue;
                    const float z = b0 * s0.z + b1 * s1.z + b2 * s2.z;
                    const size_t at = static_cast<size_t>(y * w + x);
                    // Smaller z is nearer. On an edge shared by two triangles both may cover the
                    // pixel, and at equal depth the first one drawn stays.
                    if (z >= depth[at]) continue;
                    depth[at] = z;
                    Vector3 n = Vector3(v[0]->n * b0 + v[1]->n * b1 + v[2]->n * b2).normalized();
                    if (n.z > 0.0f) n = n * -1.0f;  // the side facing the viewer
                    const float diffuse = std::max(0.0f, Vector3::Dot(n, light));
                    // Brightens the silhouette: nothing where the surface faces the viewer, rising
                    // to 0.15 where it is seen edge-on.
                    const float rim = std::pow(1.0f - std::abs(n.z), 3.0f) * 0.15f;
                    // Surfaces turned from the light keep half their colour. Fully lit ones exceed
                    // 1, hence the clamping below.
                    const float shade = 0.5f + 0.62f * diffuse + rim;
                    const Color c = v[0]->c * b0 + v[1]->c * b1 + v[2]->c * b2;
                    color[at * 4 + 0] = std::min(1.0f, c.r * shade);
                    color[at * 4 + 1] = std::min(1.0f, c.g * shade);
                    color[at * 4 + 2] = std::min(1.0f, c.b * shade);
                    // A covered sample is fully opaque whatever the alpha of the item's colour.
                    color[at * 4 + 3] = 1.0f;
                }
            }
        }
    }

    // Averaged down, then a soft dark outline round the subject so it reads on any button colour.
    std::vector<float> alpha(static_cast<size_t>(size * size), 0.0f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Colour is summed over covered samples only and divided by their number. With one red
            // sample out of four the pixel stays pure red at a quarter coverage, rather than
            // darkening toward the empty background.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const size_t at = static_cast<size_t>(((y * kSupersample + sy) * w + x * kSupersample + sx) * 4);
                    r += color[at] * color[at + 3];
                    g += color[at + 1] * color[at + 3];
                    b += color[at + 2] * color[at + 3];
                    a += color[at + 3];
                }
            }
            const size_t o = static_cast<size_t>((y * size + x) * 4);
            if (a > 0.0f) {
                image[o] = static_cast<uint8_t>(std::lround(255.0f * r / a));
                image[o + 1] = static_cast<uint8_t>(std::lround(255.0f * g / a));
                image[o + 2] = static_cast<uint8_t>(std::lround(255.0f * b / a));
            }
            alpha[static_cast<size_t>(y * size + x)] = a / static_cast<float>(kSupersample * kSupersample);
        }
    }
    // Coverage is read from the separate alpha list, so pixels already rewritten by this loop do
    // not make the outline spread further.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const size_t o = static_cast<size_t>(y * size + x);
            float around = 0.0f;
            // Takes the strongest coverage within two pixels, the pixel itself included;
            // neighbours outside the image are skipped.
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < size && ny < size) around = std::max(around, alpha[static_cast<size_t>(ny * size + nx)]);
                }
            }
            const float own = alpha[o];
            const float outline = around * 0.55f;
            // Lays the subject over the outline. An empty pixel beside a solid one gets 0.55,
            // stored as 140, and a solid pixel stays at 1. At half coverage the result is 0.775,
            // of which the subject's share is about 0.65 and the rest is dark grey.
            const float a = own + outline * (1.0f - own);
            if (a <= 0.0f) continue;
            const float keep = own / a;
            for (int ch = 0; ch < 3; ++ch) image[o * 4 + static_cast<size_t>(ch)] = static_cast<uint8_t>(std::lround(image[o * 4 + static_cast<size_t>(ch)] * keep + 30.0f * (1.0f - keep)));
            image[o * 4 + 3] = static_cast<uint8_t>(std::lround(255.0f * a));
        }
    }
    return image;
}

// Turns each piece into an item of one flat colour, chosen from its paint and the two given
// colours. No gradient is set, so these pieces carry no stripes.
std::vector<uint8_t> IconRenderer::RenderModel(const OutfitModels::Model& model, const Color& main, const Color& accent,
                                               int size, float yawDegrees, float pitchDegrees) {
    std::vector<Item> items;
    for (const OutfitModels::Piece& piece : model) {
        Item item;
        item.mesh = piece.mesh.get();
        item.position = piece.position;
        item.rotation = Quaternion::Euler(piece.euler);
        item.scale = piece.scale;
        item.color = OutfitModels::PaintColor(piece.paint, main, accent);
        items.push_back(item);
    }
    return Render(items, size, yawDegrees, pitchDegrees);
}

std::vector<uint8_t> IconRenderer::RenderFigure(const std::array<Color, 8>& gradient, const std::array<Color, 3>& accents, int size) {
    // The runner standing, in runner units: limbs as the yarn wound round them, bottom to top along the
    // body's gradient as the colouriser lays it (legs 0–0.2, pelvis and torso 0.2–0.75, arms 0.55–0.75,
    // head 0.75–1).
    const auto& capsule = *Primitives::Shared(PrimitiveType::Capsule);
    const auto& sphere = *Primitives::Shared(PrimitiveType::Sphere);
    const auto& cube = *Primitives::Shared(PrimitiveType::Cube);
    const auto& cylinder = *Primitives::Shared(PrimitiveType::Cylinder);
    std::vector<Item> items;
    // Adds a piece coloured by the gradient, with from at the mesh's lower end and to at its upper
    // end. The solid helper below adds one in a single colour instead.
    const auto limb = [&](const Mesh& mesh, Vector3 at, Vector3 scale, float from, float to, float roll = 0.0f) {
        Item item;
        item.mesh = &mesh;
        item.position = at;
        item.rotation = Quaternion::Euler(0.0f, 0.0f, roll);
        item.scale = scale;
        item.gradient = &gradient;
        item.from = from;
        item.to = to;
        items.push_back(item);
    };
    const auto solid = [&](const Mesh& mesh, Vector3 at, Vector3 scale, const Color& c, float roll = 0.0f) {
        Item item;
        item.mesh = &mesh;
        item.position = at;
        item.rotation = Quaternion::Euler(0.0f, 0.0f, roll);
        item.scale = scale;
        item.color = c;
        items.push_back(item);
    };
    // Builds both halves from one set of numbers by mirroring x. The roll changes sign too, so
    // each arm leans outward toward the hand. Ranges meet at the joints: the lower leg ends at
    // 0.1, where the upper leg begins.
    for (float side : {-1.0f, 1.0f}) {
        limb(capsule, {side * 0.13f, 0.28f, 0.0f}, {0.19f, 0.25f, 0.19f}, 0.0f, 0.1f);
        limb(capsule, {side * 0.13f, 0.72f, 0.0f}, {0.23f, 0.25f, 0.23f}, 0.1f, 0.2f);
        limb(capsule, {side * 0.34f, 1.40f, 0.0f}, {0.17f, 0.19f, 0.17f}, 0.65f, 0.75f, side * 10.0f);
        limb(capsule, {side * 0.40f, 1.08f, 0.0f}, {0.15f, 0.18f, 0.15f}, 0.55f, 0.65f, side * 10.0f);
        solid(cube, {side * 0.13f, 0.05f, 0.05f}, {0.21f, 0.1f, 0.31f}, accents[0]);
        solid(cylinder, {side * 0.42f, 0.95f, 0.0f}, {0.17f, 0.03f, 0.17f}, accents[0], side * 10.0f);
        // The eyes sit on the +z side of the head, which Render's half turn brings round to the
        // viewer.
        solid(sphere, {side * 0.075f, 1.94f, 0.19f}, {0.075f, 0.09f, 0.06f}, accents[2]);
    }
    limb(capsule, {0.0f, 1.04f, 0.0f}, {0.42f, 0.17f, 0.3f}, 0.2f, 0.3f);
    limb(capsule, {0.0f, 1.37f, 0.0f}, {0.44f, 0.29f, 0.32f}, 0.3f, 0.75f);
    limb(sphere, {0.0f, 1.9f, 0.0f}, {0.42f, 0.42f, 0.42f}, 0.75f, 1.0f);
    return Render(items, size, 18.0f, 8.0f);
}
