#pragma once
#include "SplineComputer.h"
#include "platform/scene/Behaviour.h"
#include <cstdint>
#include <functional>

// Moves its object along a spline path at a follow speed. The follower's place is a percent of the
// path; its object is put on the path's sample there, facing the way it travels (along the path for
// Forward, against it for Backward) with the path's normal as up.
class SplineFollower final : public Behaviour {
public:
    enum class WrapMode { Default, Loop, PingPong };  // stop at the end, start over, turn back

    // What the follower does to its object's transform.
    struct Motion {
        bool applyPosition = true;
        bool applyRotation = true;
        bool applyScale = false;
        Vector2 offset;                      // world units: x to the follower's right, y along the path's normal
        Vector3 rotationOffset;              // Euler degrees, applied in the follower's frame
        Vector3 baseScale = Vector3::one();  // scale at sample size 1 (scale = baseScale × size)
    };

    Ref<SplineComputer> spline;
    float followSpeed = 1.0f;  // world units per second of scaled time; negative travels against `direction`
    SplineDirection direction = SplineDirection::Forward;
    bool follow = true;        // travel in the frame update; false holds the follower where it is
    // In a long frame (Time::isLongFrame), travel in its physics steps (followSpeed × step each)
    // instead of once in the frame update: what the steps test (contacts, rays) then sees the object
    // go through the frame instead of jumping by the whole frame's travel, past a thin trigger.
    // Shorter frames travel in the frame update, which keeps the motion smooth on a fast display.
    bool travelInLongFrameSteps = false;
    WrapMode wrapMode = WrapMode::Default;
    double startPosition = 0.0;  // percent taken at Start unless the follower was placed before
    Motion motion;
    // Called when travel reaches the end it heads for (percent 1 Forward, 0 Backward); with Loop and
    // PingPong, on every wrap or turn.
    std::function<void()> onEndReached;
    // Called when travel against `direction` (a negative speed) reaches the other end.
    std::function<void()> onBeginningReached;

    double percent() const { return _percent; }
    // Places the follower at `percent` (clamped to [0, 1]) and moves its object there now.
    void SetPercent(double percent);
    // Places the follower `distance` world units into the path from the end it starts from: from
    // percent 0 when travelling Forward, from percent 1 when travelling Backward.
    void SetDistance(float distance);
    // Gives the follower a path and puts its object on it at the current percent.
    void SetSpline(SplineComputer* path);
    // Reads the path again now (rebuilding it first if it waits for a deferred rebuild) and moves the
    // object onto it. The frame update does the same by itself whenever the path changes.
    void RebuildImmediate();
    // The sample at the follower's place, as the path gives it (direction toward percent 1).
    const SplineSample& result() const { return _result; }

protected:
    void Start() override;
    void FixedUpdate() override;  // travel in a long frame's steps (travelInLongFrameSteps)
    void Update() override;

private:
    void Advance(float distance);
    void Place(double percent);
    void ApplyMotion();

    double _percent = 0.0;
    SplineSample _result;
    uint64_t _seenVersion = ~0ull;
    uint64_t _seenPathPose = ~0ull;
    bool _placed = false;
    int64_t _steppedFrame = -1;  // the frame whose physics steps did the travel
};
