#include "Quaternion.h"
#include "Mathf.h"
#include <cmath>

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() < 1e-12f) return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, static_cast<const glm::vec3&>(n));
}

namespace {
// AngleAxis about a unit axis, number for number, without normalising the axis (zero times the sine
// keeps the sign of the zero that AngleAxis gives).
Quaternion TurnAbout(float degrees, float ax, float ay, float az) {
    const float a = degrees * Mathf::Deg2Rad;
    const float s = std::sin(a * 0.5f);
    return Quaternion(std::cos(a * 0.5f), ax * s, ay * s, az * s);
}
}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const Quaternion qx = TurnAbout(x, 1.0f, 0.0f, 0.0f);
    const Quaternion qy = TurnAbout(y, 0.0f, 1.0f, 0.0f);
    const Quaternion qz = TurnAbout(z, 0.0f, 0.0f, 1.0f);
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // up and forward are parallel: pick any right that is perpendicular.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() < 1e-12f || b.sqrMagnitude() < 1e-12f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d > 0.99999f) return identity();
    if (d < -0.99999f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(static_cast<const glm::quat&>(a), static_cast<const glm::quat&>(b), Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    glm::quat bb = b;
    if (glm::dot<float>(a, b) < 0.0f) bb = -bb;
    return glm::normalize(glm::quat(a) * (1.0f - t) + bb * t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of y * x * z: read x from the rotated forward, then y and z.
    const glm::mat3 m = glm::mat3_cast(static_cast<const glm::quat&>(*this));
    // m[col][row]; rotated forward is m[2], rotated up m[1], rotated right m[0].
    const float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m[2][0], m[2][2]);
        ez = std::atan2(m[0][1], m[1][1]);
    } else {
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}
