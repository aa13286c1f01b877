#include "HazardClock.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"
#include <algorithm>

namespace {
struct ClockState {
    Ref<const Behaviour> driver;  // the piece whose calls advance the service
    int64_t frame = -1;           // the frame `advanced` belongs to
    double stepAt = -1.0;         // the physics clock of the step `share` belongs to
    float advanced = 0.0f;        // scaled seconds this frame's steps have given out so far
    float share = 0.0f;           // the share of the step at stepAt
    double steppedAt = -1.0;      // the step in which the service last ran
    int64_t framed = -1;          // the frame in which the service's frame update last ran
};

ClockState& State() {
    static ClockState state;
    return state;
}

// True when `caller` drives the service. The first piece to call drives until it goes or is switched
// off. When the driver has gone (its level was unloaded, or the engine was reset) every mark goes with
// it: the clocks may have started again from zero, and the next frame's marks must not match old ones.
bool Attend(ClockState& s, const Behaviour& caller) {
    const Behaviour* driver = s.driver.get();
    if (driver == &caller) return true;
    if (driver != nullptr && driver->isActiveAndEnabled()) return false;
    if (driver == nullptr) s = ClockState{};
    s.driver = &caller;
    return true;
}

void SyncFrame(ClockState& s) {
    if (s.frame == Time::frameCount()) return;
    s.frame = Time::frameCount();
    s.advanced = 0.0f;
    s.stepAt = -1.0;
    s.share = 0.0f;
}

float ShareOfStep(ClockState& s) {
    SyncFrame(s);
    if (!Time::inFixedTimeStep()) return 0.0f;
    const double at = Time::timeAsDouble();
    if (at != s.stepAt) {
        s.stepAt = at;
        s.share = Time::isLongFrame() ? std::clamp(Time::frameDeltaTime() - s.advanced, 0.0f, Time::fixedDeltaTime()) : 0.0f;
        s.advanced += s.share;
    }
    return s.share;
}

float ShareOfFrame(ClockState& s) {
    SyncFrame(s);
    // A frame of ordinary length gives its own Δt untouched, so such frames move exactly as before.
    if (!Time::isLongFrame()) return Time::deltaTime();
    return std::max(Time::frameDeltaTime() - s.advanced, 0.0f);
}

// The pieces run on scaled time; the unscaled figure only matters to a tween that ignores the scale.
float Unscaled(float scaled) { return Time::timeScale() > 0.0f ? scaled / Time::timeScale() : 0.0f; }
}  // namespace

TweenService& HazardClock::Tweens() {
    // Never destroyed, as the engine's own service: no exit handler runs a tween into a gone object.
    static TweenService& service = *new TweenService;
    return service;
}

void HazardClock::Step(const Behaviour& caller) {
    if (!Time::inFixedTimeStep()) return;
    ClockState& s = State();
    const bool drives = Attend(s, caller);
    const float share = ShareOfStep(s);
    if (!drives || s.steppedAt == s.stepAt) return;
    s.steppedAt = s.stepAt;
    const float step = Time::fixedDeltaTime();
    Tweens().Update(UpdateType::Fixed, step, step);
    if (share > 0.0f) Tweens().Update(UpdateType::Normal, share, Unscaled(share));
}

void HazardClock::Frame(const Behaviour& caller) {
    if (Time::inFixedTimeStep()) return;
    ClockState& s = State();
    if (!Attend(s, caller) || s.framed == Time::frameCount()) return;
    s.framed = Time::frameCount();
    const float share = ShareOfFrame(s);
    Tweens().Update(UpdateType::Normal, share, Time::isLongFrame() ? Unscaled(share) : Time::unscaledDeltaTime());
}

float HazardClock::StepShare(const Behaviour& caller) {
    ClockState& s = State();
    Attend(s, caller);
    return ShareOfStep(s);
}

float HazardClock::FrameShare(const Behaviour& caller) {
    if (Time::inFixedTimeStep()) return 0.0f;
    ClockState& s = State();
    Attend(s, caller);
    return ShareOfFrame(s);
}
