#include "Game.h"
#include "Bot.h"
#include "InputTape.h"
#include "LevelLoop.h"
#include "LevelRun.h"
#include "flow/SaveKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "content/LayerTable.h"
#include "content/LevelCatalog.h"
#include "content/RunnerCook.h"
#include "frontend/UiDrawer.h"
#include "frontend/WindowRunner.h"
#include "platform/time/Time.h"
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <cstdio>
#include <filesystem>

namespace {
std::string DefaultDataDir() {
    if (char* pref = SDL_GetPrefPath("Skein", "Skein")) {
        std::string dir = pref;
        SDL_free(pref);
        return dir;
    }
    return "skein-data";
}

std::string DefaultConfigDir() {
    // Run from a build tree: the sources' assets; installed: next to the working folder.
    const std::filesystem::path source = std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config";
    if (std::filesystem::exists(source)) return source.string();
    return "assets/config";
}

// Headless: a fixed 1/60 s per frame. Without a stop flag the run ends a few frames after the main menu.
int RunHeadless(Game& game) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int64_t kGiveUpFrames = 60 * 60;  // a minute of game time without reaching the menu
    const Options& o = game.options();
    game.LoadFirstScene();
    int64_t frame = 0;
    int64_t menuFrames = -1;
    for (;;) {
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && frame * static_cast<double>(kFrame) >= *o.seconds - 1e-9) break;
        game.Frame(kFrame);
        ++frame;
        if (menuFrames < 0 && game.ReachedMainMenu()) {
            menuFrames = 0;
            game.PrintLine("main menu reached after " + std::to_string(frame) + " frames");
        } else if (menuFrames >= 0) {
            ++menuFrames;
        }
        if (!o.frames && !o.seconds) {
            if (menuFrames >= 10) break;
            if (frame >= kGiveUpFrames) {
                std::fprintf(stderr, "skein: the main menu was not reached in %lld frames\n", static_cast<long long>(frame));
                game.Shutdown();
                return 1;
            }
        }
    }
    game.Shutdown();
    return 0;
}

// Boots to the main menu; false (with a message) if it is never reached.
bool ReachMainMenu(Game& game) {
    constexpr float kFrame = 1.0f / 60.0f;
    game.LoadFirstScene();
    for (int64_t frame = 0; frame < 60 * 60; ++frame) {
        game.Frame(kFrame);
        if (game.ReachedMainMenu()) return true;
    }
    std::fprintf(stderr, "skein: the main menu was not reached in a minute of game time\n");
    return false;
}

// The window; with `bot` the autopilot plays, which makes a hands-off demo.
int RunWindow(Game& game, bool bot) {
    const Options& o = game.options();
    WindowRunOptions w;
    w.width = o.width;
    w.height = o.height;
    w.screenshotPath = o.screenshotPath;
    w.screenshotAtSeconds = o.screenshotAt;
    w.benchFrames = o.benchFrames;
    w.drawOverlay = DrawUi;
    w.releaseOverlay = ReleaseUi;
    game.LoadFirstScene();
    const int64_t stopFrame = o.frames ? *o.frames : -1;
    int64_t frame = 0;
    Bot autopilot;
    const int rc = RunWindowed(
        w, [&](float dt) {
            if (bot) autopilot.Feed(frame);
            game.Frame(dt);
            ++frame;
        },
        [&] {
            if (stopFrame >= 0 && frame >= stopFrame) return true;
            if (o.seconds && Time::unscaledTimeAsDouble() >= *o.seconds) return true;
            return Application::quitRequested;
        });
    game.Shutdown();
    return rc;
}

const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
        try {
            size_t used = 0;
            const double v = std::stod(text, &used);
            if (used == text.size() && v > 0) return {};
        } catch (const std::exception&) {
        }
        return "must be a number above 0, not '" + text + "'";
    },
    "POSITIVE");
}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    CLI::App app{"Skein: a runner made of yarn"};
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    double seconds = 0;
    int64_t frames = 0;
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this many seconds")->check(kPositive);
    auto* framesOpt = app.add_option("--frames", frames, "Stop after this many frames")->check(kPositive);
    app.add_option("--data-dir", options.dataDir, "Folder of the saved progress and the event log");
    app.add_option("--config", options.configDir, "Folder of the configuration files (assets/config)")->check(CLI::ExistingDirectory);
    app.add_option("--seed", options.seed, "Seed of the game's random numbers");
    int level = 0;
    auto* levelOpt = app.add_option("--level", level, "Play level N (as the player sees it) from the main menu")->check(kPositive);
    std::string levelRange;
    app.add_option("--levels", levelRange, "Play levels A-B in a row with the bot (retry a loss, next after a win)");
    bool bot = false;
    app.add_flag("--bot", bot, "Let the autopilot play the level through touch input");
    std::string recordPath, replayPath;
    app.add_option("--record", recordPath, "Record the run's input to FILE");
    app.add_option("--replay", replayPath, "Replay the input recorded in FILE (and its seed)")->check(CLI::ExistingFile);
    bool checkLevels = false;
    app.add_flag("--check-levels", checkLevels, "Check every level file and exit (status 1 if any has a problem)");
    std::string cookRunnerPath;
    app.add_option("--cook-runner", cookRunnerPath, "Wind the runner's yarn round its body meshes and write it to FILE, then exit");
    app.add_option("--screenshot", options.screenshotPath, "Write a PNG of the window at --at seconds, then quit");
    double at = 0;
    auto* atOpt = app.add_option("--at", at, "Game time of the screenshot, in seconds")->check(kPositive);
    app.add_option("--bench-frames", options.benchFrames, "Draw N frames as fast as possible and print median and p95 times")
        ->check(kPositive);
    app.add_option("--width", options.width, "Window width in pixels")->check(kPositive);
    app.add_option("--height", options.height, "Window height in pixels")->check(kPositive);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "skein: %s\nRun 'skein --help' for the options.\n", e.what());
        return 2;
    }
    if (*secondsOpt) options.seconds = seconds;
    if (*framesOpt) options.frames = frames;
    if (*atOpt) options.screenshotAt = at;
    if (!options.screenshotPath.empty() && !*atOpt) options.screenshotAt = 3.0;
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.configDir.empty()) options.configDir = DefaultConfigDir();

    if (!cookRunnerPath.empty()) {
        std::string message;
        const bool cooked = RunnerCook::CookToFile(options.configDir, cookRunnerPath, message);
        std::fprintf(cooked ? stdout : stderr, "%s%s\n", cooked ? "" : "skein: ", message.c_str());
        return cooked ? 0 : 1;
    }
    if (checkLevels) {
        try {
            LayerTable::LoadFromFolder(options.configDir);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "skein: %s\n", e.what());
            return 2;
        }
        Game probe(options);
        int count = 0;
        const std::vector<std::string> problems = LevelCatalog::CheckAll(probe.LevelsDir(), &count);
        for (const std::string& p : problems) std::printf("%s\n", p.c_str());
        if (!problems.empty()) {
            std::printf("%zu problem%s in %d level%s\n", problems.size(), problems.size() == 1 ? "" : "s", count, count == 1 ? "" : "s");
            return 1;
        }
        std::printf("%d levels ok\n", count);
        return 0;
    }

    InputTape replay;
    if (!replayPath.empty()) {
        std::string error;
        if (!replay.Load(replayPath, options.seed, error)) {
            std::fprintf(stderr, "skein: %s\n", error.c_str());
            return 2;
        }
    }

    Game game(options);
    if (!game.Boot()) {
        std::fprintf(stderr, "skein: %s\n", game.error().c_str());
        return 2;
    }
    if (!levelRange.empty()) {
        LevelLoopOptions loop;
        std::string error;
        if (!ParseLevelRange(levelRange, loop.first, loop.last, error)) {
            std::fprintf(stderr, "skein: %s\n", error.c_str());
            return 2;
        }
        game.LoadFirstScene();
        const int won = RunLevelLoop(game, loop);
        game.Shutdown();
        return won == loop.last - loop.first + 1 ? 0 : 1;
    }
    if (*levelOpt) PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
    std::string why;
    const bool window = !options.headless && DisplayAvailable(&why);
    if (window) return RunWindow(game, bot);
    if (*levelOpt || bot || !replayPath.empty()) {
        const int shown = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1;
        if (!ReachMainMenu(game)) return 1;
        InputTape record;
        LevelRunOptions run;
        run.bot = bot && replayPath.empty();
        run.replay = replayPath.empty() ? nullptr : &replay;
        run.record = recordPath.empty() ? nullptr : &record;
        const LevelRunResult result = RunLevel(game, run);
        game.PrintLine(result.Describe(shown));
        game.Shutdown();
        if (!recordPath.empty()) {
            std::string error;
            if (!record.Save(recordPath, options.seed, error)) {
                std::fprintf(stderr, "skein: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (!options.headless) std::fprintf(stderr, "skein: no window can be opened (%s); running the headless demo\n", why.c_str());
    return RunHeadless(game);
}
