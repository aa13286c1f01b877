#pragma once
#include "platform/math/Bounds.h"
#include "platform/render/Mesh.h"
#include <memory>

// Coarser stand-ins for the shared round primitives (sphere, capsule) when they are thin on screen. A
// software rasteriser pays for every triangle it sets up however small: a pickup's sphere down the road
// is a few dozen pixels across and drawn with 768 triangles, a limb's bone inside the yarn with 816.
// Each stand-in is used only below the size at which its outline stays within 0.7 of a pixel of the
// true round shape (an edge sags by r·(1 − cos(π/segments)) between its ends):
//
// | stand-in | sphere: segments × rings, triangles | capsule: segments × cap rings, triangles | sag | below |
// |---|---|---|---|---|
// | mid    | 16 × 8, 256  | 16 × 4, 288 | 1.9 % | 72 px |
// | coarse | 12 × 8, 192  | 12 × 4, 216 | 3.4 % | 40 px |
// | far    | 8 × 4, 64    | 8 × 2, 80   | 7.6 % | 18 px |
//
// Every other mesh is drawn as it is.
class MeshLod {
public:
    // Widths on screen, in pixels, below which each stand-in is drawn: the sphere's widest side, the
    // capsule's girth.
    static constexpr float kMidPixels = 72.0f;
    static constexpr float kCoarsePixels = 40.0f;
    static constexpr float kFarPixels = 18.0f;

    // The mesh to draw for `mesh` whose world bounds are `bounds`, where a world unit spans
    // `pixelsPerUnit` pixels on screen (0 or less: as near as the eye, always the fine mesh).
    static const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, const Bounds& bounds, float pixelsPerUnit);
};
