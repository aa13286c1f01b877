#pragma once
#include "platform/math/Bounds.h"
#include "platform/render/Mesh.h"
#include <memory>

// Coarser stand-ins for the shared round primitives (sphere, capsule) when they are thin on screen. A
// software rasteriser pays for every triangle it sets up however small: a pickup's sphere far down the
// road is a few dozen pixels across and drawn with 768 triangles, a limb's bone inside the yarn with
// 816. The coarse stand-ins have half the segments round and half the rings (192 and 216 triangles);
// their edges sag by 3.4 % of the radius, so below the size where they are used the outline stays within
// 0.7 of a pixel of the fine one. The far stand-ins have 8 segments round (64 and 80 triangles) and sag
// by 7.6 %, within the same 0.7 of a pixel below their own, smaller size. Every other mesh is drawn as
// it is.
class MeshLod {
public:
    // The coarse stand-in is drawn when the primitive's round part is less than this many pixels across
    // on screen: the sphere's widest side, the capsule's girth.
    static constexpr float kCoarsePixels = 40.0f;
    // The far stand-in, below this many pixels.
    static constexpr float kFarPixels = 18.0f;

    // The mesh to draw for `mesh` whose world bounds are `bounds`, where a world unit spans
    // `pixelsPerUnit` pixels on screen (0 or less: as near as the eye, always the fine mesh).
    static const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, const Bounds& bounds, float pixelsPerUnit);
};
