#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <vector>

// What a query past the end of a bezier path does.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

// A plain cubic bezier path in world space, for the vehicle traffic: control points run anchor, control,
// control, anchor, control, control, anchor… (3k + 1 points for k segments; extra points after the last
// whole segment are ignored, two points make a straight segment). The path is flattened once, when it is
// made, into a polyline of `samplesPerSegment` steps per segment, and queried by distance along it.
class BezierPath {
public:
    BezierPath() = default;
    explicit BezierPath(const std::vector<Vector3>& controlPoints, bool closed = false, int samplesPerSegment = 32);

    float length() const { return _length; }
    int segmentCount() const { return _segments; }
    bool closed() const { return _closed; }

    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit direction of travel at `distance`.
    Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Looking along the direction of travel with world up as up.
    Quaternion GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // The same queries by fraction of the length (0 start, 1 end).
    Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vector3 GetDirectionAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Quaternion GetRotationAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

private:
    // Distance folded into [0, length] by the end instruction; returns the polyline segment and its fraction.
    void Locate(float distance, EndOfPathInstruction end, size_t& index, float& fraction) const;

    std::vector<Vector3> _points;     // the flattened polyline
    std::vector<Vector3> _tangents;   // the curve's unit tangent at each polyline point
    std::vector<float> _distances;    // distance from the start to each polyline point
    float _length = 0.0f;
    int _segments = 0;
    bool _closed = false;
};
