#pragma once
#include "platform/math/Vector3.h"
#include "FrameClock.h"
#include "platform/scene/Ref.h"
#include <cstdint>

class GameObject;
class StringCharacter;
class Transform;

// The autopilot: plays a level through the same touch input a player uses. Each frame it looks ahead
// along the runner's path for yarn, gems and hazards, picks the lane position worth most, and drags a
// virtual finger sideways to steer there. It reads the scene but never writes the runner's fields.
class Bot {
public:
    // A power-up outweighs a short yarn line: the levels set a shield before their worst hazards.
    static constexpr float kPowerUpWorth = 12.0f;
    static constexpr float kRunningSpeed = 12.0f;  // units/s the look-ahead is set for; faster, it reaches further
    // Frames of changing length: the share of each new frame in the running mean of frame lengths, and
    // how much more than a steady frame's top-up such a frame's steer gets (HoldSteer). Chosen on the
    // jittered runs of levels 1–30: the runner then moves sideways under the bot about as far for a
    // wanted steer as in steady 60 Hz frames (a model of the steering gives 0.65–0.80 of the wanted
    // travel against 0.70 at 60 Hz, where the unscaled top-up gives 0.48).
    static constexpr float kMeanFrameWeight = 0.1f;
    static constexpr float kStutterTopUp = 1.5f;
    float lookAhead = 28.0f;      // world units ahead that it weighs at kRunningSpeed or slower
    float laneHalfWidth = 2.7f;   // candidate positions span the default lane
    float hazardMargin = 0.9f;    // keep this far (beyond the hazard's half width) from a cutting object
    float offWindow = 0.5f;       // s: a hazard switched off (a flame out) reached sooner counts as open
    int startDelayFrames = 0;     // frames on the main menu before the start tap (a player is never on the beat)
    bool steers = true;           // false: it only starts the run and then keeps its finger off the screen

    // Another way of playing for a retry: a wider berth round hazards and a shorter look ahead.
    void SetStyle(int attempt) {
        hazardMargin = 0.9f + 0.35f * static_cast<float>(attempt % 3);
        lookAhead = 28.0f - 4.0f * static_cast<float>(attempt % 3);
    }

    // Feeds the input of a frame of `dt` seconds of real time. Call before the frame runs.
    void Feed(int64_t frame, float dt = FrameClock::kSteady);

    // Between runs the bot presses the menus' buttons as a player taps them.
    // In the chest room: opens the closed boxes in order while keys last; returns how many it opened.
    static int OpenChestBoxes();
    // On the main menu: buys the cheaper upgrade it can afford (speed on a tie, while speed has levels
    // left). Returns "speed", "score", or empty when it bought nothing.
    static const char* BuyUpgrade();

    float target() const { return _target; }
    // What Feed fed this frame (for recording the run).
    bool fedDown() const { return _fedDown; }
    Vector2 fedPosition() const { return _finger; }

private:
    void Tap(int64_t frame);
    float ChooseTarget(const StringCharacter& runner);
    // The runner's lane position by the time the travel fed for a frame of `dt` seconds tells.
    static float LineWhenFelt(const StringCharacter& runner, float dt);
    // Finger travel, in steering units, that keeps a steer of `wanted` through the frame that follows
    // one of `dt` seconds.
    float HoldSteer(const StringCharacter& runner, float wanted, float dt);
    StringCharacter* Runner();  // the scene's runner while it is active, else null
    // Where a pickup or hazard will be when the runner reaches it: where it is, or for a vehicle,
    // where its road takes it by then.
    static Vector3 WhereWhenReached(const GameObject& go, const StringCharacter& runner, const Transform& frame);

    Ref<StringCharacter> _runner;
    Vector2 _finger{270.0f, 300.0f};
    bool _down = false;
    bool _fedDown = false;
    int64_t _startFrame = -1;
    int _menuFrames = 0;
    float _target = 0.0f;
    float _meanFrame = FrameClock::kSteady;  // s: the recent frames' length, a running mean
};
