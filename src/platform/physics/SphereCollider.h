#pragma once
#include "Collider.h"

// A sphere around `center`. A non-uniform scale uses its largest axis, so the sphere stays round.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // in the object's local units

protected:
    Bounds WorldBounds(const Frame& frame) const override;
    Vector3 WorldClosestPoint(const Frame& frame, const Vector3& position) const override;
    float Volume(const Vector3& scale) const override;
    bool ShapeFieldsChanged() const override { return radius != _builtRadius; }
    std::unique_ptr<btCollisionShape> BuildShape(btCollisionShape* current, const Vector3& scale,
                                                 bool convexOnly) override;

private:
    float WorldRadius(const Vector3& scale) const;
    float _builtRadius = -1.0f;
};
