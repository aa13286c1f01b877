/*
 * Builds wearable hats and glasses out of simple meshes. A name picks a branch that fills a Model,
 * a list of pieces that each hold a mesh, a local placement and a paint slot, with no colour
 * settled yet. Build then makes a root object with one child per piece and resolves the slots
 * against a main and an accent colour, so one Model can be built in many colours. Round parts are
 * lathed afresh by each call, while balls and boxes are shared primitives shaped by scale. The
 * name lists are separate from the branches, so the two have to be kept in step.
 */
#include "OutfitModels.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace {
using Model = OutfitModels::Model;
using Paint = OutfitModels::Paint;

// Names match exactly, case included. Each needs a branch in MakeHat: a name listed without one
// would pass IsHat and yet give an empty model. Change the 17 along with the list; too small a
// number does not compile, and too large a one leaves empty names at the end that IsHat would
// accept.
constexpr std::array<std::string_view, 17> kHats = {"beanie", "cap",    "bucket", "beret",     "headband", "tophat",
                                                    "cowboy", "party",  "chef",   "viking",    "wizard",   "crown",
                                                    "halo",   "propeller", "fez", "pirate",    "bunny"};
// The same rule ties this list to MakeGlasses, where some names share a branch: round with golden,
// and square with neon and nerd.
constexpr std::array<std::string_view, 17> kGlasses = {"round",  "square", "shades",  "nerd",   "sport", "aviator",
                                                       "heart",  "star",   "visor",   "monocle", "cateye", "golden",
                                                       "neon",   "pixel",  "diamond", "ski",    "threed"};

// One point of a lathe profile: its distance from the y axis and its height.
struct P2 {
    float r, y;
};

// A surface of revolution about y through the profile points, walked so that the outside lies to the
// right of the walk (out along the bottom, up the side, in across the top). Each profile segment has its
// own vertices, so creases stay sharp; normals come from the profile.
std::shared_ptr<Mesh> Lathe(const std::vector<P2>& p, int segments = 24) {
    auto mesh = std::make_shared<Mesh>();
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const float dr = p[i + 1].r - p[i].r, dy = p[i + 1].y - p[i].y;
        const float len = std::sqrt(dr * dr + dy * dy);
        // Two equal points in a row have no direction; skipping them avoids a division by zero
        // below.
        if (len <= 0.0f) continue;
        // The normal is the step (dr, dy) turned a quarter to the right. Going up a side, (0, 1)
        // gives (1, 0), away from the axis; going out along the bottom, (1, 0) gives (0, -1),
        // straight down. A profile listed the other way round would have its normals reversed.
        const float nr = dy / len, ny = -dr / len;
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        // There is one column more than there are segments: the last lies on the first but carries
        // u = 1 instead of 0, so the texture does not run backwards across the seam. With 24
        // segments a profile step adds 25 columns of two, or 50 vertices.
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            mesh->vertices.emplace_back(p[i].r * c, p[i].y, p[i].r * sn);
            mesh->vertices.emplace_back(p[i + 1].r * c, p[i + 1].y, p[i + 1].r * sn);
            const Vector3 n(nr * c, ny, nr * sn);
            mesh->normals.push_back(n);
            mesh->normals.push_back(n);
            mesh->uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments), 0.0f);
            mesh->uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments), 1.0f);
            mesh->colors.push_back(Color::white());
            mesh->colors.push_back(Color::white());
        }
        for (int j = 0; j < segments; ++j) {
            // The a corners lie on the step's first profile point and the b corners on its second.
            // Column j starts at base + 2j, so for j = 3 the quad uses base + 6 to base + 9.
            const uint32_t a0 = base + static_cast<uint32_t>(2 * j), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
            for (const std::array<uint32_t, 3>& t : {std::array<uint32_t, 3>{a0, b0, a1}, std::array<uint32_t, 3>{b0, b1, a1}}) {
                const Vector3& v0 = mesh->vertices[t[0]];
                const Vector3 face = Vector3::Cross(mesh->vertices[t[1]] - v0, mesh->vertices[t[2]] - v0);
                const Vector3 n = mesh->normals[t[0]] + mesh->normals[t[1]] + mesh->normals[t[2]];
                // The last two corners swap when the triangle's cross product disagrees with its
                // summed normals, so the winding follows the normals whichever way the step
                // slopes. Where a profile point sits on the axis, one triangle of each quad has no
                // area and its order makes no difference.
                const bool outward = Vector3::Dot(face, n) >= 0.0f;
                mesh->triangles.insert(mesh->triangles.end(), {t[0], outward ? t[1] : t[2], outward ? t[2] : t[1]});
            }
        }
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> Cylinder(float r, float y0, float y1) { return Lathe({{0, y0}, {r, y0}, {r, y1}, {0, y1}}); }
// The last point repeats the first to close the profile. That final step goes down, so its normal
// points at the axis and gives the ring an inner wall.
std::shared_ptr<Mesh> Ring(float rIn, float rOut, float y0, float y1) {
    return Lathe({{rIn, y0}, {rOut, y0}, {rOut, y1}, {rIn, y1}, {rIn, y0}});
}
std::shared_ptr<Mesh> Cone(float r, float y0, float y1) { return Lathe({{0, y0}, {r, y0}, {0, y1}}); }
// A brim: a thin ring from rIn at height yIn out to rOut at height yOut.
std::shared_ptr<Mesh> Brim(float rIn, float rOut, float yIn, float yOut, float thickness) {
    return Lathe({{rIn, yIn - thickness}, {rOut, yOut - thickness}, {rOut, yOut}, {rIn, yIn}, {rIn, yIn - thickness}});
}
// A dome over a flat base: radius r at y0, rising by h.
std::shared_ptr<Mesh> Dome(float r, float y0, float h) {
    // Starting on the axis makes the first step the flat base. The rest is a quarter ellipse in
    // ten steps, since r and h may differ: the beanie's h of 0.2 from y0 0.34 puts its top at
    // 0.54.
    std::vector<P2> p = {{0, y0}};
    for (int k = 0; k <= 10; ++k) {
        const float a = 1.5707963f * static_cast<float>(k) / 10.0f;
        p.push_back({r * std::cos(a), y0 + h * std::sin(a)});
    }
    return Lathe(p);
}
// A tube of radius minor around a circle of radius major, lying flat and centred on y = 0.
std::shared_ptr<Mesh> Torus(float major, float minor) {
    std::vector<P2> p;
    for (int k = 0; k <= 12; ++k) {
        // The walk starts at the inner edge and passes the bottom at k = 3, the outer edge at k =
        // 6 and the top at k = 9, which is the direction Lathe needs for outward normals.
        const float a = -3.14159265f + 2.0f * 3.14159265f * static_cast<float>(k) / 12.0f;
        p.push_back({major + minor * std::cos(a), minor * std::sin(a)});
    }
    return Lathe(p);
}
// Pieces share this one mesh, so shape it through the piece's scale and never by editing vertices.
// At size 1, the scale given to Put is the finished size.
const std::shared_ptr<Mesh>& Ball() { return Primitives::Shared(PrimitiveType::Sphere); }  // diameter 1
const std::shared_ptr<Mesh>& Block() { return Primitives::Shared(PrimitiveType::Cube); }   // edge 1

// Scale comes before euler, so a piece that is only turned has to pass Vector3::one() first.
OutfitModels::Piece Put(std::shared_ptr<Mesh> mesh, Vector3 at, Paint paint, Vector3 scale = Vector3::one(), Vector3 euler = {}) {
    OutfitModels::Piece p;
    p.mesh = std::move(mesh);
    p.position = at;
    p.euler = euler;
    p.scale = scale;
    p.paint = paint;
    return p;
}

// Glasses: lenses face +z in front of the eyes; the arms run back along the sides of the head.
constexpr float kEyeY = 0.26f;
// Half the distance between the lens centres; the loops multiply it by side, -1 or 1, to place
// each lens.
constexpr float kEyeX = 0.09f;
constexpr float kFrontZ = 0.27f;
// The quarter turn about x brings the mesh's y axis onto z and leaves its own z axis vertical, so
// scaling a turned ring in z changes its height.
const Vector3 kFacing{90.0f, 0.0f, 0.0f};  // a lathe's ring turned to face forward

// With a length of 0.26 around z 0.14 the arms run from z 0.01 to 0.27, so their front ends meet
// kFrontZ.
void Arms(Model& m) {
    for (float side : {-1.0f, 1.0f}) m.push_back(Put(Block(), {side * 0.245f, kEyeY + 0.01f, 0.14f}, Paint::Main, {0.018f, 0.018f, 0.26f}));
}
// The width has to reach both frames. Round rims begin 0.09 - 0.074 = 0.016 from the middle, so
// the default bridge, reaching 0.025 each way, sinks into both.
void Bridge(Model& m, float width = 0.05f) { m.push_back(Put(Block(), {0.0f, kEyeY + 0.012f, kFrontZ + 0.004f}, Paint::Main, {width, 0.014f, 0.014f})); }
void RoundLenses(Model& m, Paint lens, float radius = 0.062f) {
    for (float side : {-1.0f, 1.0f}) {
        m.push_back(Put(Torus(radius, 0.012f), {side * kEyeX, kEyeY, kFrontZ}, Paint::Main, Vector3::one(), kFacing));
        // The disc's edge ends inside the rim's tube, which covers radii 0.05 to 0.074 by default,
        // so no gap shows between them. At 0.012 thick against the tube's 0.024 it sits recessed.
        m.push_back(Put(Cylinder(radius - 0.004f, -0.006f, 0.006f), {side * kEyeX, kEyeY, kFrontZ}, lens, Vector3::one(), kFacing));
    }
}
// The frame is a solid plate, seen only as a margin around the smaller glass. The glass must reach
// further forward or the plate would hide it: for square, the plate's front is at 0.266 + 0.01 =
// 0.276 and the glass's at 0.27 + 0.012 = 0.282.
void BoxLenses(Model& m, Vector3 frame, Vector3 glass, Paint lens) {
    for (float side : {-1.0f, 1.0f}) {
        m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ - 0.004f}, Paint::Main, frame));
        m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ}, lens, glass));
    }
}

// An unknown name matches no branch and returns an empty model. Assigning a list to m replaces its
// contents, so a branch that also pushes pieces has to do so afterwards.
Model MakeHat(std::string_view n) {
    Model m;
    if (n == "beanie") {
        m = {Put(Dome(0.258f, 0.34f, 0.2f), {}, Paint::Main), Put(Ring(0.2f, 0.266f, 0.33f, 0.41f), {}, Paint::Accent),
             Put(Ball(), {0.0f, 0.56f, 0.0f}, Paint::Accent, {0.13f, 0.13f, 0.13f})};
    } else if (n == "cap") {
        m = {Put(Dome(0.252f, 0.36f, 0.16f), {}, Paint::Main),
             Put(Block(), {0.0f, 0.37f, 0.3f}, Paint::Accent, {0.3f, 0.025f, 0.2f}, {-8.0f, 0.0f, 0.0f}),
             Put(Ball(), {0.0f, 0.52f, 0.0f}, Paint::Accent, {0.05f, 0.03f, 0.05f})};
    } else if (n == "bucket") {
        // The brim drops from 0.375 at the inside to 0.31 at the rim. The cowboy hat uses the same
        // helper with 0.45 at the rim, which turns it up.
        m = {Put(Lathe({{0, 0.36f}, {0.235f, 0.36f}, {0.205f, 0.53f}, {0, 0.54f}}), {}, Paint::Main),
             Put(Brim(0.225f, 0.37f, 0.375f, 0.31f, 0.02f), {}, Paint::Main), Put(Ring(0.2f, 0.236f, 0.37f, 0.42f), {}, Paint::Accent)};
    } else if (n == "beret") {
        m = {Put(Ball(), {0.03f, 0.47f, -0.02f}, Paint::Main, {0.58f, 0.15f, 0.58f}, {0.0f, 0.0f, -10.0f}),
             Put(Cylinder(0.018f, 0.0f, 0.05f), {0.02f, 0.535f, -0.02f}, Paint::Accent)};
    } else if (n == "headband") {
        m = {Put(Torus(0.262f, 0.035f), {0.0f, 0.37f, 0.0f}, Paint::Main), Put(Ball(), {0.0f, 0.37f, -0.29f}, Paint::Accent, {0.1f, 0.08f, 0.06f}),
             Put(Block(), {0.05f, 0.34f, -0.3f}, Paint::Accent, {0.03f, 0.11f, 0.02f}, {0.0f, 0.0f, 25.0f})};
    } else if (n == "tophat") {
        // The band's outer radius of 0.2 clears the crown's 0.195 by 0.005 and its inner wall is
        // buried, so it shows as a thin raised strip.
        m = {Put(Brim(0.19f, 0.34f, 0.39f, 0.39f, 0.02f), {}, Paint::Main), Put(Cylinder(0.195f, 0.38f, 0.74f), {}, Paint::Main),
             Put(Ring(0.19f, 0.2f, 0.39f, 0.47f), {}, Paint::Accent)};
    } else if (n == "cowboy") {
        m = {Put(Lathe({{0, 0.37f}, {0.225f, 0.37f}, {0.205f, 0.56f}, {0.11f, 0.61f}, {0, 0.58f}}), {}, Paint::Main),
             Put(Brim(0.21f, 0.44f, 0.375f, 0.45f, 0.02f), {}, Paint::Main), Put(Ring(0.2f, 0.228f, 0.38f, 0.43f), {}, Paint::Accent)};
    } else if (n == "party") {
        // The cone's radius at height y is 0.18 * (0.84 - y) / 0.44, so 0.139 at y 0.5 and 0.078
        // at y 0.65. The bands' outer radii, 0.142 and 0.08, are just above these so that they
        // show; moving a band means working out its radius again.
        m = {Put(Cone(0.18f, 0.4f, 0.84f), {}, Paint::Main), Put(Ring(0.13f, 0.142f, 0.5f, 0.56f), {}, Paint::Accent),
             Put(Ring(0.07f, 0.08f, 0.65f, 0.7f), {}, Paint::Accent), Put(Ball(), {0.0f, 0.85f, 0.0f}, Paint::Accent, {0.1f, 0.1f, 0.1f})};
    } else if (n == "chef") {
        m = {Put(Cylinder(0.238f, 0.36f, 0.48f), {}, Paint::Accent), Put(Ball(), {0.0f, 0.6f, 0.0f}, Paint::Main, {0.6f, 0.36f, 0.6f})};
        for (int k = 0; k < 4; ++k) {
            // Four puffs a quarter turn apart, starting at 45 degrees. Their tops reach 0.66 +
            // 0.13 = 0.79, just over the large ball's 0.78, which makes the crown lumpy.
            const float a = 1.5707963f * static_cast<float>(k) + 0.785f;
            m.push_back(Put(Ball(), {0.14f * std::cos(a), 0.66f, 0.14f * std::sin(a)}, Paint::Main, {0.3f, 0.26f, 0.3f}));
        }
    } else if (n == "viking") {
        m = {Put(Dome(0.264f, 0.32f, 0.21f), {}, Paint::Main), Put(Torus(0.262f, 0.026f), {0.0f, 0.33f, 0.0f}, Paint::Metal),
             Put(Block(), {0.0f, 0.42f, 0.0f}, Paint::Metal, {0.04f, 0.22f, 0.55f})};
        for (float side : {-1.0f, 1.0f}) {
            // The sign of side mirrors both the position and the lean, so each horn tips outward.
            m.push_back(Put(Cone(0.065f, 0.0f, 0.28f), {side * 0.24f, 0.42f, 0.0f}, Paint::Accent, Vector3::one(), {0.0f, 0.0f, -side * 55.0f}));
        }
    } else if (n == "wizard") {
        m = {Put(Brim(0.2f, 0.4f, 0.39f, 0.36f, 0.02f), {}, Paint::Main), Put(Cone(0.225f, 0.38f, 1.0f), {}, Paint::Main),
             Put(Ring(0.19f, 0.215f, 0.39f, 0.45f), {}, Paint::Accent), Put(Ball(), {0.06f, 0.62f, 0.15f}, Paint::Accent, {0.06f, 0.06f, 0.02f})};
    } else if (n == "crown") {
        m = {Put(Ring(0.205f, 0.235f, 0.38f, 0.49f), {}, Paint::Main), Put(Ball(), {0.0f, 0.435f, 0.238f}, Paint::Accent, {0.06f, 0.06f, 0.03f})};
        for (int k = 0; k < 5; ++k) {
            // Five points 72 degrees apart. Sine goes to x and cosine to z, so k = 0 lies at the
            // front, above the jewel on the band. The cones start at 0.485, slightly inside the
            // band's top at 0.49.
            const float a = 6.2831853f * static_cast<float>(k) / 5.0f;
            m.push_back(Put(Cone(0.05f, 0.0f, 0.13f), {0.22f * std::sin(a), 0.485f, 0.22f * std::cos(a)}, Paint::Main));
            m.push_back(Put(Ball(), {0.22f * std::sin(a), 0.62f, 0.22f * std::cos(a)}, Paint::Accent, {0.045f, 0.045f, 0.045f}));
        }
    } else if (n == "halo") {
        m = {Put(Torus(0.18f, 0.03f), {0.0f, 0.68f, 0.0f}, Paint::Main, Vector3::one(), {12.0f, 0.0f, 0.0f}),
             Put(Torus(0.18f, 0.012f), {0.0f, 0.68f, 0.0f}, Paint::Accent, {1.0f, 1.6f, 1.0f}, {12.0f, 0.0f, 0.0f})};
    } else if (n == "propeller") {
        // The two blades cross at right angles, 30 and 120 degrees; the second sits 0.002 higher
        // so that their faces do not share a plane where they overlap.
        m = {Put(Dome(0.252f, 0.36f, 0.16f), {}, Paint::Main), Put(Cylinder(0.02f, 0.5f, 0.62f), {}, Paint::Metal),
             Put(Ball(), {0.0f, 0.62f, 0.0f}, Paint::Main, {0.05f, 0.05f, 0.05f}),
             Put(Block(), {0.0f, 0.62f, 0.0f}, Paint::Accent, {0.46f, 0.015f, 0.08f}, {0.0f, 30.0f, 0.0f}),
             Put(Block(), {0.0f, 0.622f, 0.0f}, Paint::Accent, {0.46f, 0.015f, 0.08f}, {0.0f, 120.0f, 0.0f})};
    } else if (n == "fez") {
        // The tilted cord runs from about x 0.01, y 0.6 on the flat top down to x 0.15, y 0.52,
        // where it enters the tassel, which spans y 0.44 to 0.54. Move the cord and the tassel
        // together.
        m = {Put(Lathe({{0, 0.38f}, {0.18f, 0.38f}, {0.145f, 0.6f}, {0, 0.6f}}), {}, Paint::Main),
             Put(Cylinder(0.03f, 0.6f, 0.615f), {}, Paint::Accent), Put(Block(), {0.08f, 0.56f, 0.0f}, Paint::Accent, {0.16f, 0.012f, 0.012f}, {0.0f, 0.0f, -30.0f}),
             Put(Ball(), {0.16f, 0.49f, 0.0f}, Paint::Accent, {0.05f, 0.1f, 0.05f})};
    } else if (n == "pirate") {
        m = {Put(Dome(0.25f, 0.36f, 0.16f), {}, Paint::Main), Put(Ball(), {0.0f, 0.44f, 0.0f}, Paint::Main, {0.86f, 0.14f, 0.5f}),
             Put(Ball(), {0.0f, 0.46f, 0.26f}, Paint::Accent, {0.1f, 0.1f, 0.04f}),
             Put(Block(), {0.0f, 0.41f, 0.265f}, Paint::Accent, {0.12f, 0.02f, 0.02f}, {0.0f, 0.0f, 30.0f}),
             Put(Block(), {0.0f, 0.41f, 0.265f}, Paint::Accent, {0.12f, 0.02f, 0.02f}, {0.0f, 0.0f, -30.0f})};
    } else if (n == "bunny") {
        for (float side : {-1.0f, 1.0f}) {
            m.push_back(Put(Ball(), {side * 0.1f, 0.6f, -0.02f}, Paint::Main, {0.13f, 0.38f, 0.07f}, {0.0f, 0.0f, -side * 12.0f}));
            // The inner ear has the same centre height and lean as the outer one but reaches z
            // 0.02 against 0.015, so it shows only at the front.
            m.push_back(Put(Ball(), {side * 0.1f, 0.6f, 0.005f}, Paint::Accent, {0.075f, 0.29f, 0.03f}, {0.0f, 0.0f, -side * 12.0f}));
        }
    }
    return m;
}

// Like MakeHat, this returns an empty model for an unknown name. The helpers append to m, so a
// branch that assigns a list cannot call them first.
Model MakeGlasses(std::string_view n) {
    Model m;
    if (n == "round" || n == "golden") {
        // Both names have the same shape; golden fills the lenses with the full accent colour,
        // round with the darkened one.
        RoundLenses(m, n == "golden" ? Paint::Accent : Paint::Lens);
        Bridge(m);
        Arms(m);
    } else if (n == "square" || n == "neon" || n == "nerd") {
        // The nerd frame is deeper and leaves a margin of 0.02 above and below the glass, against
        // 0.0125 for the other two. The glass deepens with it, so it still stands 0.006 in front.
        const bool thick = n == "nerd";
        BoxLenses(m, {0.16f, thick ? 0.125f : 0.11f, thick ? 0.03f : 0.02f}, {0.13f, 0.085f, thick ? 0.034f : 0.024f},
                  n == "square" ? Paint::Lens : Paint::Accent);
        Bridge(m);
        Arms(m);
    } else if (n == "shades") {
        // One bar 0.38 wide backs both lenses and joins them, so this branch needs no Bridge.
        m.push_back(Put(Block(), {0.0f, kEyeY + 0.005f, kFrontZ - 0.004f}, Paint::Main, {0.38f, 0.1f, 0.02f}));
        for (float side : {-1.0f, 1.0f}) m.push_back(Put(Block(), {side * 0.088f, kEyeY, kFrontZ}, Paint::Lens, {0.15f, 0.08f, 0.024f}));
        Arms(m);
    } else if (n == "sport") {
        m.push_back(Put(Block(), {0.0f, kEyeY, kFrontZ}, Paint::Accent, {0.2f, 0.085f, 0.02f}));
        for (float side : {-1.0f, 1.0f}) {
            m.push_back(Put(Block(), {side * 0.16f, kEyeY, kFrontZ - 0.035f}, Paint::Accent, {0.14f, 0.085f, 0.02f}, {0.0f, -side * 35.0f, 0.0f}));
        }
        m.push_back(Put(Block(), {0.0f, kEyeY + 0.05f, kFrontZ - 0.01f}, Paint::Main, {0.36f, 0.022f, 0.03f}));
        Arms(m);
    } else if (n == "aviator") {
        for (float side : {-1.0f, 1.0f}) {
            m.push_back(Put(Ball(), {side * kEyeX, kEyeY - 0.005f, kFrontZ}, Paint::Lens, {0.125f, 0.105f, 0.02f}));
            // The ring is scaled before it is turned, so 0.86 in z flattens it vertically: about
            // 0.143 wide and 0.12 high, close to the oval lens behind it.
            m.push_back(Put(Torus(0.062f, 0.008f), {side * kEyeX, kEyeY - 0.005f, kFrontZ}, Paint::Main, {1.02f, 1.0f, 0.86f}, kFacing));
        }
        Bridge(m);
        m.push_back(Put(Block(), {0.0f, kEyeY + 0.05f, kFrontZ}, Paint::Main, {0.07f, 0.01f, 0.01f}));
        Arms(m);
    } else if (n == "heart") {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * kEyeX;
            // Each heart is two round lobes over a square standing on its corner. The square
            // reaches 0.053 below its centre to form the tip, and its depth of 0.019 against 0.02
            // keeps its faces off the lobes' foremost points.
            m.push_back(Put(Ball(), {x - 0.03f, kEyeY + 0.02f, kFrontZ}, Paint::Accent, {0.075f, 0.075f, 0.02f}));
            m.push_back(Put(Ball(), {x + 0.03f, kEyeY + 0.02f, kFrontZ}, Paint::Accent, {0.075f, 0.075f, 0.02f}));
            m.push_back(Put(Block(), {x, kEyeY - 0.008f, kFrontZ}, Paint::Accent, {0.075f, 0.075f, 0.019f}, {0.0f, 0.0f, 45.0f}));
        }
        Bridge(m);
        Arms(m);
    } else if (n == "star") {
        for (float side : {-1.0f, 1.0f}) {
            // Each long ball passes through the centre and shows at both ends, so five of them
            // turned by 72 degrees give ten tips, 36 degrees apart. The main-coloured ball added
            // afterwards covers the crossing.
            for (int k = 0; k < 5; ++k) {
                m.push_back(Put(Ball(), {side * kEyeX, kEyeY, kFrontZ}, Paint::Accent, {0.04f, 0.15f, 0.02f}, {0.0f, 0.0f, 72.0f * static_cast<float>(k)}));
            }
            m.push_back(Put(Ball(), {side * kEyeX, kEyeY, kFrontZ + 0.004f}, Paint::Main, {0.07f, 0.07f, 0.02f}));
        }
        Bridge(m);
        Arms(m);
    } else if (n == "visor") {
        // The side pieces stand in for Arms: their inner faces, at 0.235 - 0.015 = 0.22, meet the
        // ends of the 0.44 wide visor.
        m = {Put(Block(), {0.0f, kEyeY, kFrontZ}, Paint::Accent, {0.44f, 0.085f, 0.03f}),
             Put(Block(), {0.0f, kEyeY + 0.05f, kFrontZ}, Paint::Main, {0.46f, 0.018f, 0.04f})};
        for (float side : {-1.0f, 1.0f}) m.push_back(Put(Block(), {side * 0.235f, kEyeY, 0.17f}, Paint::Main, {0.03f, 0.08f, 0.2f}));
    } else if (n == "monocle") {
        // A single lens on the +x side with a cord hanging from its rim; without a second lens
        // there is no bridge, and there are no arms.
        m = {Put(Torus(0.07f, 0.012f), {kEyeX, kEyeY, kFrontZ}, Paint::Main, Vector3::one(), kFacing),
             Put(Cylinder(0.066f, -0.005f, 0.005f), {kEyeX, kEyeY, kFrontZ}, Paint::Lens, Vector3::one(), kFacing),
             Put(Block(), {kEyeX + 0.05f, kEyeY - 0.15f, kFrontZ - 0.01f}, Paint::Main, {0.008f, 0.2f, 0.008f}, {0.0f, 0.0f, 15.0f})};
    } else if (n == "cateye") {
        for (float side : {-1.0f, 1.0f}) {
            // The tilt follows side, which raises the outer corner of each lens. The coloured lens
            // reaches z 0.28 against the plate's 0.2715, so the plate shows as an outline.
            m.push_back(Put(Ball(), {side * kEyeX, kEyeY, kFrontZ - 0.006f}, Paint::Main, {0.165f, 0.11f, 0.015f}, {0.0f, 0.0f, side * 12.0f}));
            m.push_back(Put(Ball(), {side * kEyeX, kEyeY, kFrontZ}, Paint::Lens, {0.14f, 0.085f, 0.02f}, {0.0f, 0.0f, side * 12.0f}));
            m.push_back(Put(Cone(0.025f, 0.0f, 0.07f), {side * 0.165f, kEyeY + 0.03f, kFrontZ - 0.006f}, Paint::Main, Vector3::one(), {0.0f, 0.0f, -side * 55.0f}));
        }
        Bridge(m);
        Arms(m);
    } else if (n == "pixel") {
        // The full-width top row joins the two lenses, so Bridge is not called. Each row overlaps
        // the next by 0.005, leaving no slit between the steps.
        m.push_back(Put(Block(), {0.0f, kEyeY + 0.035f, kFrontZ}, Paint::Main, {0.38f, 0.03f, 0.02f}));
        for (float side : {-1.0f, 1.0f}) {
            m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ}, Paint::Main, {0.15f, 0.05f, 0.02f}));
            // This shift and those of the glints are not multiplied by side, so both lenses step
            // and shine the same way instead of mirroring each other. The glints stand 0.001 in
            // front of the rows.
            m.push_back(Put(Block(), {side * kEyeX + 0.015f, kEyeY - 0.035f, kFrontZ}, Paint::Main, {0.1f, 0.03f, 0.02f}));
            m.push_back(Put(Block(), {side * kEyeX - 0.04f, kEyeY + 0.005f, kFrontZ + 0.006f}, Paint::Metal, {0.025f, 0.025f, 0.01f}));
            m.push_back(Put(Block(), {side * kEyeX - 0.01f, kEyeY - 0.02f, kFrontZ + 0.006f}, Paint::Metal, {0.025f, 0.025f, 0.01f}));
        }
        Arms(m);
    } else if (n == "diamond") {
        for (float side : {-1.0f, 1.0f}) {
            // Turned by 45 degrees, the plate reaches 0.085 from its centre, so its inner corner
            // stops 0.005 short of the middle and the two plates do not touch.
            m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ - 0.005f}, Paint::Main, {0.12f, 0.12f, 0.015f}, {0.0f, 0.0f, 45.0f}));
            m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ}, Paint::Accent, {0.095f, 0.095f, 0.02f}, {0.0f, 0.0f, 45.0f}));
        }
        Bridge(m);
        Arms(m);
    } else if (n == "ski") {
        // The lens bulges to z 0.296, past the frame's 0.285, so it shows in the middle with the
        // frame around it. The strap is a ring left lying flat to circle the head, stretched 1.6
        // times in height.
        m = {Put(Ball(), {0.0f, kEyeY, kFrontZ - 0.015f}, Paint::Main, {0.46f, 0.2f, 0.06f}),
             Put(Ball(), {0.0f, kEyeY, kFrontZ - 0.004f}, Paint::Lens, {0.4f, 0.15f, 0.06f}),
             Put(Torus(0.264f, 0.022f), {0.0f, kEyeY, 0.0f}, Paint::Accent, {1.0f, 1.6f, 1.0f})};
    } else if (n == "threed") {
        for (float side : {-1.0f, 1.0f}) {
            m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ - 0.004f}, Paint::Main, {0.16f, 0.11f, 0.02f}));
            // The lens on the -x side is a fixed red whatever the outfit's colours; the other
            // takes the accent.
            m.push_back(Put(Block(), {side * kEyeX, kEyeY, kFrontZ}, side < 0.0f ? Paint::Red : Paint::Accent, {0.13f, 0.085f, 0.024f}));
        }
        Bridge(m);
        Arms(m);
    }
    return m;
}

template <size_t N>
std::string Join(const std::array<std::string_view, N>& names) {
    std::string s;
    for (std::string_view n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}
}  // namespace

bool OutfitModels::IsHat(std::string_view name) { return std::find(kHats.begin(), kHats.end(), name) != kHats.end(); }
bool OutfitModels::IsGlasses(std::string_view name) {
    return std::find(kGlasses.begin(), kGlasses.end(), name) != kGlasses.end();
}
std::string OutfitModels::HatNames() { return Join(kHats); }
std::string OutfitModels::GlassesNames() { return Join(kGlasses); }

// Metal and Red ignore both colours given. Lens is the accent at 55 percent and fully opaque: an
// accent of (1, 0.5, 0.2) gives (0.55, 0.275, 0.11).
Color OutfitModels::PaintColor(Paint paint, const Color& main, const Color& accent) {
    switch (paint) {
        case Paint::Main: return main;
        case Paint::Accent: return accent;
        case Paint::Lens: return Color(accent.r * 0.55f, accent.g * 0.55f, accent.b * 0.55f, 1.0f);
        case Paint::Metal: return Color::FromBytes(200, 200, 210);
        case Paint::Red: return Color::FromBytes(230, 40, 40);
    }
    // Reached only by a value outside the listed paints.
    return main;
}

// An empty model still gives a root, with no children. Placement goes on the children, so the
// caller can move or scale the root without disturbing how the pieces fit.
GameObject* OutfitModels::Build(const Model& model, const std::string& name, Transform* parent, const Color& main,
                                const Color& accent) {
    GameObject* root = GameObject::Create(name, parent);
    std::array<std::shared_ptr<Material>, 5> materials{};
    for (const Piece& piece : model) {
        // The paint's numeric value is the index, so it must stay below 5; a further paint needs a
        // larger array as well as a case in PaintColor.
        auto& material = materials[static_cast<size_t>(piece.paint)];
        // A material is made the first time its paint turns up and shared by later pieces of that
        // paint, so the bunny's four pieces need two. The array is local, so a second Build makes
        // its own materials and can use other colours.
        if (material == nullptr) {
            material = Material::Create(name, ShaderKind::Lit);
            material->SetColor(PaintColor(piece.paint, main, accent));
        }
        GameObject* go = GameObject::Create("Piece", &root->transform());
        go->transform().SetLocalPosition(piece.position);
        go->transform().SetLocalEulerAngles(piece.euler);
        go->transform().SetLocalScale(piece.scale);
        go->AddComponent<MeshFilter>()->sharedMesh = piece.mesh;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    return root;
}


// Nothing is cached here: each call lathes new meshes, so keep the Model when building the same
// hat repeatedly.
OutfitModels::Model OutfitModels::Hat(std::string_view name) { return MakeHat(name); }

OutfitModels::Model OutfitModels::Glasses(std::string_view name) { return MakeGlasses(name); }
