#include "MeshLod.h"
#include "platform/render/Primitives.h"
#include <algorithm>

const std::shared_ptr<Mesh>& MeshLod::For(const std::shared_ptr<Mesh>& mesh, const Bounds& bounds, float pixelsPerUnit) {
    // The shared meshes' sizes (radius 0.5; the capsule 2 long).
    static const std::shared_ptr<Mesh>& sphere = Primitives::Shared(PrimitiveType::Sphere);
    static const std::shared_ptr<Mesh>& capsule = Primitives::Shared(PrimitiveType::Capsule);
    static const std::shared_ptr<Mesh> midSphere = Primitives::Sphere(0.5f, 16, 8);
    static const std::shared_ptr<Mesh> midCapsule = Primitives::Capsule(0.5f, 2.0f, 16, 4);
    static const std::shared_ptr<Mesh> coarseSphere = Primitives::Sphere(0.5f, 12, 8);
    static const std::shared_ptr<Mesh> coarseCapsule = Primitives::Capsule(0.5f, 2.0f, 12, 4);
    static const std::shared_ptr<Mesh> farSphere = Primitives::Sphere(0.5f, 8, 4);
    static const std::shared_ptr<Mesh> farCapsule = Primitives::Capsule(0.5f, 2.0f, 8, 2);
    if (pixelsPerUnit <= 0.0f || (mesh != sphere && mesh != capsule)) return mesh;
    // A box round a turned shape is no thinner than the shape: the sizes below are never too small.
    float e[3] = {bounds.extents.x, bounds.extents.y, bounds.extents.z};
    std::sort(e, e + 3);
    const float round = 2.0f * (mesh == sphere ? e[2] : e[1]);  // a capsule's length is its largest side
    const float pixels = round * pixelsPerUnit;
    const bool isSphere = mesh == sphere;
    if (pixels >= kMidPixels) return mesh;
    if (pixels >= kCoarsePixels) return isSphere ? midSphere : midCapsule;
    if (pixels >= kFarPixels) return isSphere ? coarseSphere : coarseCapsule;
    return isSphere ? farSphere : farCapsule;
}
