#pragma once
#include "Vector3.h"
#include <glm/gtc/quaternion.hpp>

// Rotations. Euler angles are degrees applied about z, then x, then y (so a yaw is always last).
struct Quaternion : glm::quat {
    Quaternion() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f) {}
    Quaternion(float w_, float x_, float y_, float z_) : glm::quat(w_, x_, y_, z_) {}
    Quaternion(const glm::quat& q) : glm::quat(q) {}  // NOLINT: glm results convert back

    static Quaternion identity() { return {}; }
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose z axis looks along forward with y as close to up as possible. A zero forward gives
    // the identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // t clamped, normalised
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(static_cast<const glm::quat&>(q)); }
    static float Angle(const Quaternion& a, const Quaternion& b);  // degrees
    static float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot<float>(a, b); }

    // Euler angles in degrees, each in [0, 360), as a scene editor shows them.
    Vector3 eulerAngles() const;
    Vector3 operator*(const Vector3& v) const { return static_cast<const glm::quat&>(*this) * static_cast<const glm::vec3&>(v); }
    Quaternion operator*(const Quaternion& o) const {
        return static_cast<const glm::quat&>(*this) * static_cast<const glm::quat&>(o);
    }
};
