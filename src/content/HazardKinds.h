#pragma once

class LevelKinds;

// The cutting hazards of obstacle segments: scissors, needles, needle walls, fire walls, falling blades,
// hammers, saws, fans, sweaters and wrecking balls. Each cutting piece is a trigger on layer "Obstacle"
// tagged "Obstacle" (tears the next tier of a body part) or "DeadlyObs" (tears all of it) and carries
// the ObstacleData that fever's knock-away reads. The hazard's component drives it from its first frame.
class HazardKinds {
public:
    static void Register(LevelKinds& kinds);
};
