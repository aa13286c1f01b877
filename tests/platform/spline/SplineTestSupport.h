#pragma once
#include "platform/math/Mathf.h"
#include "platform/spline/SplineComputer.h"
#include <cmath>
#include <vector>

// Control points for the known shapes the spline tests measure.
inline std::vector<SplinePoint> LinePoints(const std::vector<Vector3>& positions) {
    std::vector<SplinePoint> points;
    for (const Vector3& p : positions) points.emplace_back(p);
    return points;
}

// `count` points evenly round a circle of `radius` in the xz plane, about `centre`.
inline std::vector<SplinePoint> CirclePoints(int count, float radius, Vector3 centre = {}) {
    std::vector<SplinePoint> points;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(centre + Vector3(radius * std::cos(a), 0.0f, radius * std::sin(a)));
    }
    return points;
}

// A path object with its points, rebuilt (built inside the caller's Build).
inline SplineComputer* MakePath(const std::vector<SplinePoint>& points,
                                SplineComputer::Type type = SplineComputer::Type::CatmullRom, bool closed = false,
                                const char* name = "path") {
    auto* path = GameObject::Create(name)->AddComponent<SplineComputer>();
    path->type = type;
    path->closed = closed;
    path->SetPoints(points);
    path->RebuildImmediate();
    return path;
}

inline float Dist(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
