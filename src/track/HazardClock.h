#pragma once
#include "platform/tween/TweenService.h"

class Behaviour;

// The clock the track's moving pieces run on, so that a slow frame moves them through its physics
// steps instead of in one leap at its end.
//
// In a frame of ordinary length a piece moves once, in the frame update, by the frame's scaled time,
// as it always has. In a long frame (Time::isLongFrame) it moves in the frame's physics steps, a
// step's time in each, so each step's contacts see it where it is at that step; the frame update then
// adds what the steps left over (a frame is rarely a whole number of steps). Either way a frame moves
// a piece by exactly the frame's time, so the pieces keep the phase they would have at any rate.
//
// The pieces' tweens run on their own tween service (Tweens()), which only this clock advances:
// every piece calls Step() from its physics step and Frame() from its late update, and one of them
// at a time (the driver, handed on when it goes or is switched off) advances the service for all.
// The service's frame update thus runs after the components' Update and the routines, where the
// engine's own frame tweens run, so a tween a routine starts moves in the same frame as before.
// Pieces that move themselves per frame take StepShare() in their physics step and FrameShare() in
// their frame update, and call Step() and Frame() all the same: any piece may be the driver.
class HazardClock {
public:
    // The service the pieces' tweens run on. Made once and kept for the program's life, so its pool
    // of records is grown by the first level and reused by every later one.
    static TweenService& Tweens();

    // From a piece's physics step: in a long frame, advances the service by this step's share;
    // in every step, runs the service's physics-step tweens (UpdateType::Fixed) by the step.
    static void Step(const Behaviour& caller);
    // From a piece's late update: advances the service by FrameShare().
    static void Frame(const Behaviour& caller);

    // Scaled seconds the current physics step moves the pieces: 0 unless the frame is long, then the
    // fixed step, or what is left of the frame's time for the last step. 0 outside a step.
    static float StepShare(const Behaviour& caller);
    // Scaled seconds the frame update moves the pieces: the frame's Δt in a frame of ordinary length,
    // what the steps left of it in a long one.
    static float FrameShare(const Behaviour& caller);
};
