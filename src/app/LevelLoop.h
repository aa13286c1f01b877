#pragma once
#include <string>

class Game;

// Levels in a row through the game's own restart path: a loss is retried (up to `tries` times), a win
// pays its gems through the end screen's collect control and moves on with the next control. A win
// reported before the runner reached the end of the level's path is a fault: its line says so and it
// is counted in winsBeforeTheFinish. A win that
// opens the chest room opens its boxes in order while the keys last and leaves by its continue control;
// on the main menu the bot buys an upgrade when it can afford one. Prints one line per level and per
// purchase or chest room, and a summary; returns how many levels were won.
// What the bot did between runs.
struct LevelLoopStats {
    int chestRooms = 0;    // chest rooms entered after a win
    int boxesOpened = 0;
    int upgradesBought = 0;
    int gemsSpent = 0;     // on upgrades
    int levelsRidden = 0;  // levels whose winning run went partly on the motorcycle (A/B group B)
    int winsBeforeTheFinish = 0;  // wins reported while the runner was still short of the path's end: a fault
};

struct LevelLoopOptions {
    int first = 1;  // as the player sees them
    int last = 1;
    int tries = 3;
    LevelLoopStats* stats = nullptr;  // filled in when given
};

int RunLevelLoop(Game& game, const LevelLoopOptions& options);

// "1-30" or "7": the levels a --levels flag names; false with a message when it is malformed.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error);
