#pragma once

class LevelKinds;

// The kinds that make the track itself: roads that follow the path (Road) and straight platforms
// (RoadPlatform) on "Ground", ramps on "Ramp", split walls on "Split Wall", wall zones, gaps with their
// way across, and plain trigger volumes.
class TrackKinds {
public:
    static void Register(LevelKinds& kinds);
};
