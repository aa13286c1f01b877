#pragma once
#include "app/Game.h"
#include "app/Options.h"
#include <filesystem>
#include <string>

// The whole game as `skein --headless` runs it, for tests that boot the real program in their process.

// Headless, saving into `dataDir`, with the source tree's assets; `group` "A" or "B" plays that A/B
// group's main scene (empty: the config's choice).
inline Options HeadlessOptions(const std::filesystem::path& dataDir, const std::string& group = "") {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (std::filesystem::path(SKEIN_SOURCE_DIR) / "assets").string();
    o.group = group;
    return o;
}

// Loads the booted game's first scene and runs frames of 1/60 s until the main menu is up, at most
// `maxFrames` of them. False when the menu never came.
inline bool StartToMainMenu(Game& game, int maxFrames = 600) {
    game.LoadFirstScene();
    for (int i = 0; i < maxFrames && !game.ReachedMainMenu(); ++i) game.Frame(1.0f / 60.0f);
    return game.ReachedMainMenu();
}
