#pragma once
#include <cstdint>
#include <string>

class Game;
class InputTape;

// One level played headless from the main menu's start control to its end: by the bot, by a
// replayed input tape, or by nobody (the runner then just runs). Prints one outcome line.
struct LevelRunResult {
    bool finished = false;      // the run finish was reached
    bool lost = false;
    float distance = 0.0f;      // world units travelled along the level's path
    float pathLength = 0.0f;
    int yarn = 0;
    int gems = 0;
    int score = 0;
    double seconds = 0.0;       // game time from the start of the run
    // A race: who touched the race finish first, and the other runner's distance from it then.
    bool race = false;
    bool raceWon = false;         // the runner was first
    bool opponentFirst = false;   // the opponent was first
    float raceMargin = 0.0f;      // world units along the path between the two at the first arrival
    std::string Describe(int level) const;
    std::string RaceOutcome() const;  // " race won by 12.3", " race lost by 4.0" or " race unfinished"
};

struct LevelRunOptions {
    bool bot = false;
    int botStyle = 0;             // a retry plays a little differently (Bot::SetStyle)
    bool botSteers = true;        // false: the bot starts the run and never steers
    InputTape* replay = nullptr;  // feed this tape instead of the bot
    InputTape* record = nullptr;  // record what was fed
    double maxSeconds = 240.0;    // a run that has not ended by then is stopped and reported
};

LevelRunResult RunLevel(Game& game, const LevelRunOptions& options);
