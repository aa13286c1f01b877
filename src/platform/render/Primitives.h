#pragma once
#include "Material.h"
#include "Mesh.h"
#include <memory>
#include <string>

class GameObject;
class Transform;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Quad, Plane };

// Meshes of the basic shapes the content builders make scenes from. Each is centred on its origin with
// normals, uvs and white vertex colours; front faces wind so that Cross(b - a, c - a) points outward
// (clockwise seen from outside, in the left-handed frame). Every call returns a new mesh; Shared gives
// one mesh per shape, made once, for objects that never change their mesh.
class Primitives {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Upright along y, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Upright along y; `height` is the whole length, caps included (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
    // In the xy plane, facing −z (toward a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2::one());
    // In the xz plane, facing up, split into subdivisions × subdivisions cells.
    static std::shared_ptr<Mesh> Plane(const Vector2& size = Vector2(10.0f, 10.0f), int subdivisions = 10);

    // The default-sized mesh of a shape, shared by every caller. Do not modify it.
    static const std::shared_ptr<Mesh>& Shared(PrimitiveType type);
    // A new object with a MeshFilter holding the shared mesh and a MeshRenderer with `material`.
    static GameObject* CreateObject(PrimitiveType type, std::string name, Transform* parent = nullptr,
                                    std::shared_ptr<Material> material = nullptr);
};
