#pragma once

class Game;

// The race challenge played by the bot through the board's own controls: the main menu's race control
// opens the board, its start control turns the challenge on, each stage is raced (a loss retried up to
// `tries` times from the lose screen), and after each won stage the board's next-race control leads on.
// Prints one line per try and a last line with the prize; returns true when the fifth win showed the
// victory panel and the prize is owned and selected.
struct RaceChallengeOptions {
    int tries = 3;
};

bool RunRaceChallenge(Game& game, const RaceChallengeOptions& options);
