#pragma once
#include <string>

class Game;

// Levels in a row through the game's own restart path: a loss is retried (up to `tries` times), a win
// pays its gems through the end screen's collect control and moves on with the next control. Prints one
// line per level and a summary; returns how many levels were won.
struct LevelLoopOptions {
    int first = 1;  // as the player sees them
    int last = 1;
    int tries = 3;
};

int RunLevelLoop(Game& game, const LevelLoopOptions& options);

// "1-30" or "7": the levels a --levels flag names; false with a message when it is malformed.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error);
