/*
 * Keeps an object at a percent along a spline path and moves it by world distance, so speed stays
 * even however the control points are spaced. Travel happens in Update, or in the fixed steps of a
 * long frame when asked for. Both go through Advance, which wraps the percent, and then Place,
 * which samples the path and writes the transform. Place also records the path's version and pose,
 * so a follower that isn't travelling is placed again only when one of them changes.
 */
#include "SplineFollower.h"
#include "platform/time/Time.h"
#include <algorithm>
#include <cmath>

// A percent set before Start wins over startPosition.
void SplineFollower::Start() {
    if (!_placed && spline) SetPercent(startPosition);
}

void SplineFollower::FixedUpdate() {
    if (!travelInLongFrameSteps || !Time::isLongFrame()) return;
    SplineComputer* path = spline.get();
    if (path == nullptr) return;
    // Marks the frame as stepped, so Update doesn't add the same travel again.
    _steppedFrame = Time::frameCount();
    path->RebuildIfPending();
    if (follow && followSpeed != 0.0f) Advance(followSpeed * Time::deltaTime());
}

void SplineFollower::Update() {
    SplineComputer* path = spline.get();
    if (path == nullptr) return;
    path->RebuildIfPending();
    const float dt = Time::deltaTime();
    if (_steppedFrame == Time::frameCount()) {
        // This frame's steps did its travel.
        if (path->version() != _seenVersion || path->transform().version() != _seenPathPose) Place(_percent);
    } else if (follow && followSpeed != 0.0f && dt > 0.0f) {
        Advance(followSpeed * dt);
    } else if (path->version() != _seenVersion || path->transform().version() != _seenPathPose) {
        Place(_percent);  // the path changed or its object moved
    }
}

void SplineFollower::SetPercent(double percent) {
    _placed = true;
    Place(std::clamp(percent, 0.0, 1.0));
}

// Measured from the end where travel begins: on a path 20 long, 5 gives percent 0.25 going Forward
// and 0.75 going Backward.
void SplineFollower::SetDistance(float distance) {
    SplineComputer* path = spline.get();
    if (path == nullptr) return;
    path->RebuildIfPending();
    const double from = direction == SplineDirection::Forward ? 0.0 : 1.0;
    SetPercent(path->Travel(from, distance, direction));
}

void SplineFollower::SetSpline(SplineComputer* path) {
    spline = path;
    if (path != nullptr) RebuildImmediate();
}

void SplineFollower::RebuildImmediate() {
    SplineComputer* path = spline.get();
    if (path == nullptr) return;
    path->RebuildIfPending();
    Place(_percent);
}

// Moves `distance` world units in `direction` (against it when negative), then wraps as wrapMode says.
void SplineFollower::Advance(float distance) {
    // Not checked for null here, so callers must have done it.
    SplineComputer* path = spline.get();
    const double length = path->CalculateLength();
    if (length <= 1e-9) {
        Place(_percent);
        return;
    }
    const double sign = direction == SplineDirection::Forward ? 1.0 : -1.0;
    // Percent is by arc length, so dividing by length is enough: 5 units on a path 20 long adds
    // 0.25.
    double p = _percent + sign * static_cast<double>(distance) / length;
    bool reachedEnd = false, reachedBeginning = false;
    // `ahead` is where the travel direction ends, `behind` the other end.
    const double ahead = direction == SplineDirection::Forward ? 1.0 : 0.0;
    const double behind = 1.0 - ahead;
    const bool outAhead = direction == SplineDirection::Forward ? p >= 1.0 : p <= 0.0;
    const bool outBehind = direction == SplineDirection::Forward ? p < 0.0 : p > 1.0;

    switch (wrapMode) {
        case WrapMode::Default:
            if (outAhead) {
                // Only arriving counts, so a follower resting at the end doesn't call onEndReached
                // every frame.
                reachedEnd = _percent != ahead;
                p = ahead;
            } else if (outBehind) {
                reachedBeginning = _percent != behind;
                p = behind;
            }
            break;
        case WrapMode::Loop:
            if (outAhead || outBehind) {
                // Also drops whole laps: 2.3 becomes 0.3, and the end is reported once.
                p -= std::floor(p);  // into [0, 1)
                if (outAhead) reachedEnd = true;
                else reachedBeginning = true;
            }
            break;
        case WrapMode::PingPong:
            if (outAhead || outBehind) {
                // Fold the overshoot back into the path and turn round.
                if (p > 1.0) p = 2.0 - p;
                // Overshoot to 1.2 folds to 0.8; 2.5 folds to -0.5 and then to 0.5.
                if (p < 0.0) p = -p;
                p = std::clamp(p, 0.0, 1.0);
                direction = direction == SplineDirection::Forward ? SplineDirection::Backward : SplineDirection::Forward;
                if (outAhead) reachedEnd = true;
                else reachedBeginning = true;
            }
            break;
    }
    // Placed before the callbacks run, so they find the follower at its new place, already turned
    // round in PingPong.
    Place(p);
    if (reachedEnd && onEndReached) onEndReached();
    if (reachedBeginning && onBeginningReached) onBeginningReached();
}

void SplineFollower::Place(double percent) {
    // Stored even without a path, so a spline set later picks up from this percent.
    _percent = percent;
    SplineComputer* path = spline.get();
    if (path == nullptr) return;
    path->Evaluate(percent, _result);
    _seenVersion = path->version();
    _seenPathPose = path->transform().version();
    ApplyMotion();
}

void SplineFollower::ApplyMotion() {
    const Vector3 facing = direction == SplineDirection::Forward ? _result.direction : Vector3(-_result.direction);
    // Follows the facing, so offset.x changes sides of the path when the direction turns.
    const Vector3 right = Vector3::Cross(_result.normal, facing);
    Transform& t = transform();
    if (motion.applyPosition) {
        t.SetPosition(_result.position + right * motion.offset.x + _result.normal * motion.offset.y);
    }
    if (motion.applyRotation) {
        t.SetRotation(Quaternion::LookRotation(facing, _result.normal) * Quaternion::Euler(motion.rotationOffset));
    }
    // Scales from baseScale rather than the current scale, so repeated placing doesn't compound.
    if (motion.applyScale) t.SetLocalScale(motion.baseScale * _result.size);
}
