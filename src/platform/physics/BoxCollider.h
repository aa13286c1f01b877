#pragma once
#include "Collider.h"

// A box centred on `center`, aligned with the object's axes.
class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::one();  // edge lengths in the object's local units

protected:
    Bounds WorldBounds(const Frame& frame) const override;
    Vector3 WorldClosestPoint(const Frame& frame, const Vector3& position) const override;
    float Volume(const Vector3& scale) const override;
    bool ShapeFieldsChanged() const override { return size != _builtSize; }
    std::unique_ptr<btCollisionShape> BuildShape(btCollisionShape* current, const Vector3& scale,
                                                 bool convexOnly) override;

private:
    Vector3 HalfExtents(const Vector3& scale) const;
    Vector3 _builtSize;
};
