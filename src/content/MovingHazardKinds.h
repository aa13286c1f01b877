#pragma once

class LevelKinds;

// The level kinds of the hazards that move, block or are pushed (push walls, rolling barrels, brick
// clusters, traffic, cannons, rotators, grass) and the trigger event that fires their operations.
struct MovingHazardKinds {
    static void Register(LevelKinds& kinds);
};
