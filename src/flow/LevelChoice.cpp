/*
 * Turns saved progress into a level kind and template index using only its arguments, with no
 * scene or store access.
 */
#include "LevelChoice.h"
#include <algorithm>

LevelChoice LevelChoice::For(int level, bool raceChallenge, int raceSteps, int ordinaryCount, int raceCount) {
    LevelChoice c;
    level = std::max(level, 0);
    const int n = level + 1;
    c.initiateRace = raceChallenge || n % 10 == 0;
    if (raceChallenge) {
        c.kind = Kind::Race;
        c.fromRaceLevels = true;
        if (raceCount > 0) c.templateIndex = std::clamp(raceSteps, 0, raceCount - 1);
        return c;
    }
    if (n % 10 == 0) {
        c.kind = Kind::Race;
    } else if (n % 5 == 0) {
        c.kind = Kind::Bonus;
    }
    // The kind is already set here, so it stays valid when no template exists and the index
    // remains -1.
    if (ordinaryCount <= 0) return c;
    if (level < ordinaryCount) {
        c.templateIndex = level;
    } else if (ordinaryCount > kLoopStart) {
        // With 30 templates, level 30 gives 20 + 10 % 10 = 20 and level 35 gives 25.
        c.templateIndex = kLoopStart + (level - kLoopStart) % (ordinaryCount - kLoopStart);
    } else {
        c.templateIndex = level % ordinaryCount;
    }
    return c;
}
