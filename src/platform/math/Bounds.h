/*
 * Box arithmetic for growing, overlap and nearest-point queries. Only the centre and half-size are
 * stored; the corners are worked out on each call, and the tests compare those corners axis by
 * axis, with touching counted as inside.
 */
#pragma once
#include "Vector3.h"
#include <algorithm>

// An axis-aligned box in world units, by centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Needs lo <= hi on each axis; a swapped pair gives negative extents, and Contains then fails
    // for every point.
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(const Vector3& p) {
        const Vector3 lo = glm::min(static_cast<const glm::vec3&>(min()), static_cast<const glm::vec3&>(p));
        const Vector3 hi = glm::max(static_cast<const glm::vec3&>(max()), static_cast<const glm::vec3&>(p));
        SetMinMax(lo, hi);
    }
    // The sides follow the axes, so two opposite corners are enough to cover the whole box.
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // The amount is added to the full size: Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // A point already inside comes back unchanged.
    Vector3 ClosestPoint(const Vector3& p) const {
        return glm::clamp(static_cast<const glm::vec3&>(p), static_cast<const glm::vec3&>(min()), static_cast<const glm::vec3&>(max()));
    }
};
