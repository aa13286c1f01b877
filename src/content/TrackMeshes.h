#pragma once
#include "LevelBuildContext.h"
#include "platform/render/Mesh.h"
#include <memory>
#include <vector>

// Meshes of the track that the basic shapes do not give: slabs that follow the path (roads, split
// walls), ramps and merged boxes. Faces are flat-shaded and wind outward, as Primitives' do, so the
// same mesh serves the renderer and a MeshCollider.
class TrackMeshes {
public:
    // A slab along `frames` (root space): its centre line `lateral` units to the runner's right, `halfWidth`
    // each side of it, from `bottom` to `top` along each frame's up, with both ends closed. Vertices are
    // relative to `origin`, the root-space position of the unturned object that draws it.
    static std::shared_ptr<Mesh> Slab(const std::vector<PathFrame>& frames, float lateral, float halfWidth, float top,
                                      float bottom, const Vector3& origin);
    // A ramp: `width` across x (centred), rising along +z from height 0 at z = 0 to `height` at z = `length`,
    // with an upright back face; its base lies at y = 0.
    static std::shared_ptr<Mesh> Wedge(float width, float length, float height);
    // Appends an axis-aligned box to `mesh` (several strands or posts drawn by one renderer).
    static void AppendBox(Mesh& mesh, const Vector3& center, const Vector3& size);
    // Bounds and change mark after a mesh is written.
    static void Finish(Mesh& mesh);
};
