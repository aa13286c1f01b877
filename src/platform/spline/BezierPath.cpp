/*
 * Turns cubic bezier control points into a polyline with a running distance and a unit tangent per
 * point, and answers position, direction and rotation queries from those tables. The constructor
 * does the sampling; the queries only read. A distance query goes through Locate, which folds it
 * into a polyline segment and a fraction, and then blends the two neighbouring entries; the time
 * queries scale by the length and go the same way. A path without segments has no length and
 * answers with fixed values.
 */
#include "BezierPath.h"
#include <algorithm>
#include <cmath>

namespace {
Vector3 Cubic(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    const float s = 1.0f - t;
    return a * (s * s * s) + b * (3.0f * s * s * t) + c * (3.0f * s * t * t) + d * (t * t * t);
}
Vector3 CubicDerivative(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    const float s = 1.0f - t;
    return (b - a) * (3.0f * s * s) + (c - b) * (6.0f * s * t) + (d - c) * (3.0f * t * t);
}
}  // namespace

BezierPath::BezierPath(const std::vector<Vector3>& cp, bool closed, int samplesPerSegment) : _closed(closed) {
    samplesPerSegment = std::max(samplesPerSegment, 1);
    // With no control points the tables stay empty and the length 0, which the queries test for.
    if (cp.empty()) return;
    std::vector<Vector3> controls = cp;
    if (controls.size() == 2) {
        // A straight segment: controls a third of the way from each end.
        const Vector3 a = controls[0], d = controls[1];
        controls = {a, a + (d - a) / 3.0f, d + (a - d) / 3.0f, d};
    }
    // Needs whole segments, since the mirrored controls are read next to the last and first
    // anchors: 4 points grow to 7, making 2 segments. Mirroring keeps the tangent continuous at
    // both anchors.
    if (closed && controls.size() >= 4 && (controls.size() - 1) % 3 == 0) {
        // Close with a segment back to the first anchor, mirroring the neighbouring controls.
        const Vector3 last = controls.back(), first = controls.front();
        controls.push_back(last * 2.0f - controls[controls.size() - 2]);
        controls.push_back(first * 2.0f - controls[1]);
        controls.push_back(first);
    }
    // Integer division drops leftover points: 6 controls give 5 / 3 = 1 segment, and 3 give none,
    // leaving a single stored point.
    _segments = controls.size() >= 4 ? static_cast<int>((controls.size() - 1) / 3) : 0;
    _points.push_back(controls[0]);
    if (_segments > 0) _tangents.push_back(CubicDerivative(controls[0], controls[1], controls[2], controls[3], 0.0f).normalized());
    for (int s = 0; s < _segments; ++s) {
        const size_t i = static_cast<size_t>(s) * 3;
        // Starts at 1 because t = 0 is already stored, as the path's start or the previous
        // segment's end, so joints are not doubled.
        for (int k = 1; k <= samplesPerSegment; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samplesPerSegment);
            _points.push_back(Cubic(controls[i], controls[i + 1], controls[i + 2], controls[i + 3], t));
            _tangents.push_back(CubicDerivative(controls[i], controls[i + 1], controls[i + 2], controls[i + 3], t).normalized());
        }
    }
    _distances.resize(_points.size());
    _distances[0] = 0.0f;
    for (size_t k = 1; k < _points.size(); ++k) {
        _distances[k] = _distances[k - 1] + Vector3::Distance(_points[k - 1], _points[k]);
    }
    _length = _distances.back();
}

void BezierPath::Locate(float distance, EndOfPathInstruction end, size_t& index, float& fraction) const {
    index = 0;
    fraction = 0.0f;
    if (_points.size() < 2 || _length <= 0.0f) return;
    float d = distance;
    switch (end) {
        case EndOfPathInstruction::Loop:
            // fmod keeps the sign, so a negative remainder is lifted: at length 10, -3 becomes 7.
            d = std::fmod(d, _length);
            if (d < 0.0f) d += _length;
            break;
        case EndOfPathInstruction::Reverse: {
            // One period is there and back: at length 10, 13 folds to 20 - 13 = 7.
            d = std::fmod(std::fabs(d), 2.0f * _length);
            if (d > _length) d = 2.0f * _length - d;
            break;
        }
        case EndOfPathInstruction::Stop:
            d = std::clamp(d, 0.0f, _length);
            break;
    }
    // The last point at or before d starts the segment; the clamp keeps index + 1 valid when d is
    // the full length, where the fraction becomes 1.
    const auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    index = static_cast<size_t>(std::clamp<std::ptrdiff_t>(it - _distances.begin() - 1, 0, static_cast<std::ptrdiff_t>(_points.size()) - 2));
    const float span = _distances[index + 1] - _distances[index];
    fraction = span > 0.0f ? std::clamp((d - _distances[index]) / span, 0.0f, 1.0f) : 0.0f;
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (_points.empty()) return Vector3::zero();
    size_t i;
    float f;
    Locate(distance, end, i, f);
    if (_points.size() < 2) return _points[0];
    return Vector3::LerpUnclamped(_points[i], _points[i + 1], f);
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (_points.size() < 2) return Vector3::forward();
    size_t i;
    float f;
    Locate(distance, end, i, f);
    // The curve's own tangent, blended between the flattened points; a Reverse query that runs back
    // after the end gives the way back (the vehicle turns round).
    Vector3 dir = Vector3::LerpUnclamped(_tangents[i], _tangents[i + 1], f).normalized();
    // Tangents that vanish or cancel out leave no blend, so the segment's chord stands in.
    if (dir.sqrMagnitude() == 0.0f) dir = Vector3(_points[i + 1] - _points[i]).normalized();
    // Same fold as in Locate: a remainder past the length is on the way back.
    if (end == EndOfPathInstruction::Reverse && _length > 0.0f && std::fmod(std::fabs(distance), 2.0f * _length) > _length) {
        dir = Vector3(-dir);
    }
    return dir.sqrMagnitude() > 0.0f ? dir : Vector3::forward();
}

Quaternion BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
    return Quaternion::LookRotation(GetDirectionAtDistance(distance, end), Vector3::up());
}

Vector3 BezierPath::GetPointAtTime(float t, EndOfPathInstruction end) const { return GetPointAtDistance(t * _length, end); }
Vector3 BezierPath::GetDirectionAtTime(float t, EndOfPathInstruction end) const {
    return GetDirectionAtDistance(t * _length, end);
}
Quaternion BezierPath::GetRotationAtTime(float t, EndOfPathInstruction end) const {
    return GetRotationAtDistance(t * _length, end);
}
