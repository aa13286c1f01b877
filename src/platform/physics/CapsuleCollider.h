#pragma once
#include "Collider.h"

// A capsule around `center`: a cylinder with half-sphere caps, lying along one of the object's axes.
// `height` counts the caps; a height below twice the radius makes a sphere. The radius scales with the
// larger of the two cross axes, the height with the capsule's own axis.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;   // local units
    float height = 2.0f;   // local units, end to end
    int direction = 1;     // 0 = x, 1 = y, 2 = z

protected:
    Bounds WorldBounds(const Frame& frame) const override;
    Vector3 WorldClosestPoint(const Frame& frame, const Vector3& position) const override;
    float Volume(const Vector3& scale) const override;
    bool ShapeFieldsChanged() const override {
        return radius != _builtRadius || height != _builtHeight || direction != _builtDirection;
    }
    std::unique_ptr<btCollisionShape> BuildShape(btCollisionShape* current, const Vector3& scale,
                                                 bool convexOnly) override;

private:
    struct Dimensions {
        int axis;
        float radius;
        float halfSegment;  // half the length of the cylinder part, world units
    };
    Dimensions WorldDimensions(const Vector3& scale) const;
    float _builtRadius = -1.0f;
    float _builtHeight = -1.0f;
    int _builtDirection = -1;
};
