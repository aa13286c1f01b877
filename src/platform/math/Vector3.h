/*
 * Wraps glm's float vectors in structs that add named constants and helpers. Each struct derives
 * from its glm type and converts back from it implicitly, so an expression such as a + (b - a) * t
 * is computed by glm and returned as a Vector3. Helpers that take a length treat very short
 * vectors as a special case instead of dividing by them.
 */
#pragma once
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Points and directions in world units. Left-handed, y up, z forward. Arithmetic comes from glm; the
// named helpers follow the conventions the game's code is written against.
struct Vector3 : glm::vec3 {
    // Code may set one component of a default vector and count on the others being zero, as the
    // capsule's segment axis does; glm by default leaves them unset.
    constexpr Vector3() : glm::vec3(0.0f) {}
    constexpr Vector3(float x_, float y_, float z_) : glm::vec3(x_, y_, z_) {}
    constexpr Vector3(const glm::vec3& v) : glm::vec3(v) {}  // NOLINT: implicit on purpose, glm results convert back

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    // Compound assignment spelled out: glm's own templates would take a Vector3 for a scalar.
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float k) { x *= k; y *= k; z *= k; return *this; }
    Vector3& operator/=(float k) { x /= k; y /= k; z /= k; return *this; }

    // The cast selects glm's vector overload; its one-argument scalar template would otherwise
    // match Vector3 exactly.
    float magnitude() const { return glm::length(static_cast<const glm::vec3&>(*this)); }
    // Skips the square root, so thresholds compared with it must be squared as well: a length
    // limit of 5 becomes 25.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Zero stays zero rather than becoming NaN.
    Vector3 normalized() const {
        const float m = magnitude();
        // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). Lengths up to 1e-5 give zero, so callers
        // can't assume a unit result.
        return m > 1e-5f ? Vector3(*this / m) : zero();
    }

    static float Dot(const Vector3& a, const Vector3& b) { return glm::dot<3, float>(a, b); }
    // The order of the arguments sets the sign: right cross up is forward, and up cross right is
    // back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross<float>(a, b); }
    static float Distance(const Vector3& a, const Vector3& b) { return Vector3(a - b).magnitude(); }
    // t is clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    // Outside [0, 1] this extrapolates: from 2 to 6, a t of 1.5 gives 8, where Lerp stops at 6.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle in degrees.
    static float Angle(const Vector3& from, const Vector3& to);
};

struct Vector2 : glm::vec2 {
    constexpr Vector2() : glm::vec2(0.0f) {}
    constexpr Vector2(float x_, float y_) : glm::vec2(x_, y_) {}
    constexpr Vector2(const glm::vec2& v) : glm::vec2(v) {}  // NOLINT

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float k) { x *= k; y *= k; return *this; }

    float magnitude() const { return glm::length(static_cast<const glm::vec2&>(*this)); }
    Vector2 normalized() const {
        const float m = magnitude();
        // Same cutoff as Vector3: too short a vector gives zero, not a unit vector.
        return m > 1e-5f ? Vector2(*this / m) : zero();
    }
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2(a - b).magnitude(); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
};

struct Vector4 : glm::vec4 {
    constexpr Vector4() : glm::vec4(0.0f) {}
    constexpr Vector4(float x_, float y_, float z_, float w_) : glm::vec4(x_, y_, z_, w_) {}
    constexpr Vector4(const glm::vec4& v) : glm::vec4(v) {}  // NOLINT
};
