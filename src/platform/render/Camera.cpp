/*
 * Keeps a list of living cameras and converts points between world, camera, viewport and screen
 * space. Constructor and destructor maintain the list, and main() and top() search it on each
 * call, so no chosen camera is cached. World points pass through WorldToCamera, are divided by
 * HalfExtentsAt to give viewport points, and are then scaled to pixels; the inverse conversions
 * run the same chain backwards. Sees reuses WorldToCamera to test a box against the view's six
 * planes. Overloads without a size or an aspect take it from the input module's screen size.
 */
#include "Camera.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include <algorithm>
#include <cmath>

namespace {
// Never destroyed: the world that owns the components may outlive any static here at exit.
std::vector<Camera*>& Registry() {
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
    auto& r = Registry();
    // remove shifts the later entries down without reordering them, and both main() and top() rely
    // on creation order to break ties.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main() {
    for (Camera* c : Registry()) {
        // A camera marked for destruction stays listed until its destructor runs, so it has to be
        // skipped here.
        if (c->isActiveAndEnabled() && !c->destroyRequested() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

Camera* Camera::top() {
    Camera* seen = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
        // The >= lets a later camera replace an equal one: with depths 0, 1, 1 the third is
        // returned.
        if (seen == nullptr || c->depth >= seen->depth) seen = c;
    }
    return seen;
}

float Camera::ScreenAspect() {
    const Vector2 s = Input::screenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Vector3 Camera::WorldToCamera(const Vector3& world) const {
    return Quaternion::Inverse(transform().rotation()) * Vector3(world - transform().position());
}

Vector3 Camera::CameraToWorld(const Vector3& local) const {
    return transform().position() + transform().rotation() * local;
}

Vector2 Camera::HalfExtentsAt(float z, float aspect) const {
    // An orthographic view has the same size at any z; a perspective one grows with it. At 90
    // degrees and z = 10 the half height is 10, and with aspect 2 the half width is 20. A negative
    // z gives negative extents.
    const float halfHeight = orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect, halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    const Vector3 c = WorldToCamera(world);
    // With half extents (20, 10), a camera-space point (10, -5, 10) lands at (0.75, 0.25). Behind
    // a perspective camera the extents are negative, which mirrors x and y, so callers must check
    // the returned z before using the point.
    const Vector2 half = HalfExtentsAt(orthographic ? 1.0f : c.z, aspect);
    // In the plane of a perspective camera (z = 0) the extents vanish; the view's centre is
    // returned instead of dividing by zero.
    if (std::fabs(half.x) < 1e-12f || std::fabs(half.y) < 1e-12f) return {0.5f, 0.5f, c.z};
    return {0.5f + 0.5f * c.x / half.x, 0.5f + 0.5f * c.y / half.y, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport, float aspect) const {
    const Vector2 half = HalfExtentsAt(orthographic ? 1.0f : viewport.z, aspect);
    // viewport.z is the distance in front of the camera, not a depth-buffer value. At z = 0 a
    // perspective camera maps every viewport point to its own position.
    const Vector3 c((viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z);
    return CameraToWorld(c);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Vector3 v = WorldToViewportPoint(world, aspect);
    return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, Vector2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    // A screen without width or height maps to the middle of the view, which avoids a division by
    // zero.
    const float vx = screenSize.x > 0.0f ? screen.x / screenSize.x : 0.5f;
    const float vy = screenSize.y > 0.0f ? screen.y / screenSize.y : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z}, aspect);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return WorldToViewportPoint(world, ScreenAspect()); }
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return ViewportToWorldPoint(viewport, ScreenAspect());
}
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return WorldToScreenPoint(world, Input::screenSize()); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ScreenToWorldPoint(screen, Input::screenSize());
}

bool Camera::Sees(const Bounds& b, float aspect) const {
    // Each corner of the box in camera space; the box is outside when all corners lie beyond one plane.
    Vector3 corners[8];
    const Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the low or high side per axis: i = 5 is (hi.x, lo.y, hi.z).
        corners[i] = WorldToCamera({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    }
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // All corners must fail the same plane. Corners outside different planes prove nothing, since
    // the box may still span the view.
    auto allOutside = [&](auto&& outside) {
        for (const Vector3& c : corners) {
            if (!outside(c)) return false;
        }
        return true;
    };
    if (allOutside([&](const Vector3& c) { return c.z < nearClipPlane; })) return false;
    if (allOutside([&](const Vector3& c) { return c.z > farClipPlane; })) return false;
    if (orthographic) {
        const float hy = orthographicSize, hx = orthographicSize * aspect;
        if (allOutside([&](const Vector3& c) { return c.x > hx; })) return false;
        if (allOutside([&](const Vector3& c) { return c.x < -hx; })) return false;
        if (allOutside([&](const Vector3& c) { return c.y > hy; })) return false;
        if (allOutside([&](const Vector3& c) { return c.y < -hy; })) return false;
        return true;
    }
    const float ty = tanHalf, tx = tanHalf * aspect;
    // The side planes are compared by multiplying with z rather than dividing by it, so corners at
    // or behind the camera need no special case and are not mirrored.
    if (allOutside([&](const Vector3& c) { return c.x > c.z * tx; })) return false;
    if (allOutside([&](const Vector3& c) { return c.x < -c.z * tx; })) return false;
    if (allOutside([&](const Vector3& c) { return c.y > c.z * ty; })) return false;
    if (allOutside([&](const Vector3& c) { return c.y < -c.z * ty; })) return false;
    return true;
}

bool Camera::Sees(const Bounds& b) const { return Sees(b, ScreenAspect()); }
