#pragma once

// Which level template the saved progress asks for, and what kind of level it is.
struct LevelChoice {
    enum class Kind { Ordinary, Bonus, Race };

    Kind kind = Kind::Ordinary;
    bool fromRaceLevels = false;  // the template index is into the race-challenge stages
    int templateIndex = -1;       // -1: nothing can be played
    bool initiateRace = false;

    // level: zero-based "LEVEL"; ordinaryCount / raceCount: templates available.
    // Past the end of the ordinary list, templates 20 onwards repeat. With 20 templates or fewer there
    // is no such tail, so the whole list repeats instead of dividing by zero. A finished race challenge
    // ("RACE_STEPS" at or past the last stage) replays its last stage rather than reading past the end.
    static LevelChoice For(int level, bool raceChallenge, int raceSteps, int ordinaryCount, int raceCount);

    static constexpr int kLoopStart = 20;
};
