#pragma once
#include "Collider.h"
#include "platform/render/Mesh.h"
#include <memory>
#include <vector>

// A collider made from a mesh's triangles. Static scenery uses the triangles themselves (rays and
// bodies hit the surface, from either side); with `convex`, and always when the collider is a trigger
// or belongs to a rigid body, it uses the convex hull of the vertices. A mesh that changes (its
// version moves on) is rebuilt at the next physics step.
class MeshCollider final : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    MeshCollider();
    ~MeshCollider() override;

protected:
    Bounds WorldBounds(const Frame& frame) const override;
    Vector3 WorldClosestPoint(const Frame& frame, const Vector3& position) const override;
    float Volume(const Vector3& scale) const override;
    bool ShapeFieldsChanged() const override;
    std::unique_ptr<btCollisionShape> BuildShape(btCollisionShape* current, const Vector3& scale,
                                                 bool convexOnly) override;

private:
    struct TriangleData;  // the copy of the mesh the simulation reads
    bool LocalBounds(Vector3& lo, Vector3& hi) const;

    std::unique_ptr<TriangleData> _data;
    std::unique_ptr<TriangleData> _retiredData;  // read by the shape being replaced
    const Mesh* _builtMesh = nullptr;
    uint64_t _builtMeshVersion = 0;
    bool _builtConvex = false;       // the shape is a hull
    bool _builtConvexField = false;  // `convex` when it was built
};
