#pragma once

class GameObject;
class LevelBuildContext;
class LevelKinds;

// The level kinds that take the runner off the road: swing gaps (a gap crossed on a rope thrown to a
// hang point over it) and jump pads (a launch to a target further along the path).
class SwingKinds {
public:
    static void Register(LevelKinds& kinds);

    // Where a swing is laid, in path percents (the runner travels toward 0): the trigger before the
    // gap, the gap itself from `gapNear` down to `gapFar`, the landing past it.
    struct Swing {
        double trigger = 0.0, gapNear = 0.0, gapFar = 0.0, landing = 0.0;
        float lateral = 0.0f, height = 0.0f;
        float hangHeight = 0.0f;  // units of the hang point above the gap's middle
        float swingTime = 0.0f;   // s; 0 or less: the swing's length at the level's swing speed
    };
    // Builds the swing's hang point and its "Swing Trigger" (with the SwingRope) under `owner`. Gaps
    // crossed by swinging use it too.
    static void BuildSwing(GameObject& owner, const Swing& swing, LevelBuildContext& c);
};
