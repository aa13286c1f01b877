/*
 * Turns the command line into one run of the game and an exit status. The flags are parsed and
 * checked first; cooking the runner and checking the levels then finish without creating a Game.
 * Otherwise a Game is booted and the first matching mode runs: the race challenge, a range of
 * levels, the window, one headless level, or the plain headless run. Status 2 means the run could
 * not be set up, for example because of a bad flag or a failed boot, and 1 that a run or check
 * failed. A stop signal cuts a mode short by an exception that main catches.
 */
#include "Game.h"
#include "Bot.h"
#include "InputTape.h"
#include "LevelLoop.h"
#include "RaceChallengeRun.h"
#include "LevelRun.h"
#include "StopSignals.h"
#include "flow/SaveKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "content/GameContent.h"
#include "content/LevelCatalog.h"
#include "content/RunnerCook.h"
#include "frontend/AdScreen.h"
#include "frontend/UiDrawer.h"
#include "frontend/Window.h"
#include "frontend/WindowRunner.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/sdk/LocalServiceSdk.h"
#include "platform/sdk/Services.h"
#include "platform/time/Time.h"
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include "platform/scene/Debug.h"
#include <fmt/format.h>
#include <filesystem>

namespace {
std::string DefaultDataDir() {
    if (char* pref = SDL_GetPrefPath("Skein", "Skein")) {
        // SDL allocated this string, so it is copied before SDL_free releases it.
        std::string dir = pref;
        SDL_free(pref);
        return dir;
    }
    // Relative to the working directory, for when SDL can name no per-user folder.
    return "skein-data";
}

std::string DefaultAssetsDir() {
    // Installed: the data folder relative to the program (<prefix>/bin/skein and <prefix>/share/skein/assets),
    // wherever the prefix is. Run from a build tree: the checkout's assets.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path installed = std::filesystem::path(base) / SKEIN_ASSETS_FROM_BIN;
        SDL_free(base);
        // Looking for config/ inside keeps a folder that merely has the right path from being
        // taken for the content. The normal form folds away any ".." steps, so that
        // /usr/bin/../share becomes /usr/share.
        if (std::filesystem::is_directory(installed / "config")) return installed.lexically_normal().string();
    }
    // This path is fixed when the program is built, so it helps only on a machine that still has
    // the checkout; after it comes an assets folder in the working directory.
    const std::filesystem::path source = std::filesystem::path(SKEIN_SOURCE_DIR) / "assets";
    if (std::filesystem::is_directory(source)) return source.string();
    return "assets";
}

// Headless: a fixed 1/60 s per frame. Without a stop flag the run ends a few frames after the main menu.
int RunHeadless(Game& game) {
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int64_t kGiveUpFrames = 60 * 60;  // a minute of game time without reaching the menu
    const Options& o = game.options();
    game.LoadFirstScene();
    int64_t frame = 0;
    // -1 until the main menu is reached, then the number of frames run since.
    int64_t menuFrames = -1;
    for (;;) {
        // The limits are tested before the frame is run, so --frames 1 runs exactly one frame.
        if (o.frames && frame >= *o.frames) break;
        // The small tolerance keeps a product that rounds to just under the limit from costing one
        // more frame: --seconds 1 ends after 60 frames.
        if (o.seconds && frame * static_cast<double>(kFrame) >= *o.seconds - 1e-9) break;
        if (Application::quitRequested) break;  // the exit dialog's exit button
        game.Frame(kFrame);
        ++frame;
        // The frame that reaches the menu sets the count to 0 and later ones add to it: with the
        // menu reached at frame 100, a run without limits ends after frame 110.
        if (menuFrames < 0 && game.ReachedMainMenu()) {
            menuFrames = 0;
            game.PrintLine("main menu reached after " + std::to_string(frame) + " frames");
        } else if (menuFrames >= 0) {
            ++menuFrames;
        }
        // With --frames or --seconds the limit alone decides the length, and a run that ends
        // before the menu still returns 0.
        if (!o.frames && !o.seconds) {
            if (menuFrames >= 10) break;
            if (frame >= kGiveUpFrames) {
                Debug::Problem("the main menu was not reached in " + std::to_string(frame) + " frames");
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
    game.LoadFirstScene();
    // Gives up after 3600 frames, so a boot that hangs short of the menu ends with a message
    // instead of looping for ever.
    for (int64_t frame = 0; frame < 60 * 60; ++frame) {
        game.Frame();
        if (game.ReachedMainMenu()) return true;
    }
    Debug::Problem("the main menu was not reached in a minute of game time");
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
    w.drawOverlay = [](int width, int height, int x, int y) { DrawUi(width, height, x, y); };
    w.releaseOverlay = ReleaseUi;
    // Sound and rumble belong to the window: a headless run plays silent and only counts its impulses.
    MixerAudioDevice audio;
    // A device that can't be opened is not an error for the run: no device is set, and the game
    // goes on silently.
    if (audio.Open()) {
        Audio::SetDevice(&audio);
    } else {
        std::fprintf(stderr, "skein: %s; the game plays without sound\n", audio.error().c_str());
    }
    // The cast gives null when another haptics service is in use; the rumble hook is then skipped
    // here and again in the clean-up. The ads below follow the same pattern.
    auto* haptics = dynamic_cast<LocalHaptics*>(&Services::Haptics());
    if (haptics != nullptr) haptics->onPulse = [](int milliseconds) { Window::Rumble(milliseconds); };
    // Full-screen ads show as the desktop's ad screen, which pauses the game until it closes.
    auto* localAds = dynamic_cast<LocalServiceSdk*>(&Services::ServiceSdk());
    if (localAds != nullptr) AdScreen::Attach(*localAds);
    // After the last frame: here when RunWindowed returns, after the page's last frame in a browser.
    w.finished = [&](int) {
        // The order matters: the game shuts down while the sound device is still set, and the
        // device is taken from Audio before it is closed, so that Audio never holds a closed
        // device. The pulse hook goes after Shutdown too, so a last impulse still finds it.
        if (localAds != nullptr) AdScreen::Detach(*localAds);
        game.Shutdown();
        if (haptics != nullptr) haptics->onPulse = nullptr;
        Audio::SetDevice(nullptr);
        audio.Close();
    };
    game.LoadFirstScene();
    // -1 stands for no frame limit, which the stop test below recognises by its sign.
    const int64_t stopFrame = o.frames ? *o.frames : -1;
    int64_t frame = 0;
    Bot autopilot;
    return RunWindowed(
        w, [&](float dt) {
            // The bot's input goes in before the frame it is meant for, and `frame` is still that
            // frame's index, counted from 0.
            if (bot) autopilot.Feed(frame, dt);
            game.Frame(dt);
            ++frame;
        },
        [&] {
            if (stopFrame >= 0 && frame >= stopFrame) return true;
            // The unscaled clock is used so that slowing or pausing the game's own time doesn't
            // put off the end.
            if (o.seconds && Time::unscaledTimeAsDouble() >= *o.seconds) return true;
            // Game::Frame throws when it sees a stop signal, but one that arrives after its check
            // is caught here, and the window then closes in the ordinary way.
            return Application::quitRequested || StopSignals::Received() != 0;
        });
}

// Flag values are checked here, before anything starts, so that a run never goes on for ever on a value
// nobody meant and every refusal names the flag, what was given and what is expected (CLI11 puts the
// flag's name in front of the message).
constexpr double kMaxRunSeconds = 7 * 24 * 3600.0;  // a week: no run a person or CI means is longer
// 604800 seconds at 60 frames each: 36288000 frames.
constexpr int64_t kMaxFrames = static_cast<int64_t>(kMaxRunSeconds) * 60;
constexpr int64_t kMaxWindowSide = 16384;           // pixels; larger than any screen or GL drawable
constexpr int64_t kMaxBenchFrames = 1000000;

// A whole number from lo to hi, written in decimal digits only.
CLI::Validator WholeNumber(uint64_t lo, uint64_t hi) {
    const std::string expected = fmt::format("a whole number from {} to {}", lo, hi);
    // CLI11 takes an empty string as "accepted" and any other as the refusal's text. The limits
    // and the text are captured by value because the validator outlives this call.
    return CLI::Validator(
        [lo, hi, expected](std::string& text) -> std::string {
            uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // from_chars skips no spaces and takes no sign for an unsigned type, so " 5", "+5" and
            // "-1" fail. "12x" leaves `stop` before `end`, and a number too large for 64 bits sets
            // `ec`.
            if (text.empty() || ec != std::errc() || stop != end || value < lo || value > hi) {
                return "must be " + expected + ", not '" + text + "'";
            }
            return {};
        },
        expected);
}

// A finite number of seconds; above lo (or from it, with `fromLo`) and at most hi.
CLI::Validator Seconds(double lo, bool fromLo, double hi) {
    const std::string expected = fromLo ? fmt::format("a number of seconds from {} to {}", lo, hi)
                                        : fmt::format("a number of seconds above {} and at most {}", lo, hi);
    return CLI::Validator(
        [lo, fromLo, hi, expected](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            // from_chars also reads "inf" and "nan", which the isfinite test turns away. With lo
            // 0, --seconds 0 is refused because the bound itself is excluded, while --at 0 passes
            // through `fromLo`.
            const bool inRange = std::isfinite(value) && (fromLo ? value >= lo : value > lo) && value <= hi;
            if (text.empty() || ec != std::errc() || stop != end || !inRange) return "must be " + expected + ", not '" + text + "'";
            return {};
        },
        expected);
}

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string(); }, "NOT EMPTY");

}  // namespace

int main(int argc, char* argv[]) {
    StopSignals::Install();
    Options options;
    CLI::App app{"Skein: a runner made of yarn"};
    app.set_version_flag("--version", std::string("skein ") + SKEIN_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    // These values land in plain locals and are copied into Options after parsing, and only if
    // their flag was given, so that the optional fields stay empty otherwise.
    double seconds = 0;
    int64_t frames = 0;
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this many seconds")->check(Seconds(0, false, kMaxRunSeconds));
    auto* framesOpt = app.add_option("--frames", frames, "Stop after this many frames")
                          ->check(WholeNumber(1, static_cast<uint64_t>(kMaxFrames)));
    auto* dataDirOpt = app.add_option("--data-dir", options.dataDir, "Folder of the saved progress and the event log")->check(kNotEmpty);
    app.add_option("--assets", options.assetsDir, "Folder of the game's content: config/, levels/ and ui/")
        ->check(kNotEmpty)
        ->check(CLI::ExistingDirectory);
    app.add_option("--config", options.configDir, "Folder of the configuration files (default: the assets' config/)")
        ->check(kNotEmpty)
        ->check(CLI::ExistingDirectory);
    app.add_option("--seed", options.seed, "Seed of the game's random numbers")->check(WholeNumber(0, UINT64_MAX));
    uint64_t jitterSeed = 0;
    auto* jitterOpt = app.add_option("--frame-time-jitter", jitterSeed,
                                     "Headless: seeded frame times from 1/120 s to 1/3 s instead of a steady 1/60 s")
                          ->check(WholeNumber(0, UINT64_MAX));
    app.add_option("--group", options.group, "Play A/B group A (on foot) or B (with the motorcycle)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text == "A" || text == "B" ? std::string() : "must be A or B, not '" + text + "'";
            },
            "A|B"));
    int level = 0;
    // The player counts levels from 1 and the save from 0, hence the + 1 on the upper limit here
    // and the - 1 when the level is stored.
    auto* levelOpt = app.add_option("--level", level, "Play level N (as the player sees it) from the main menu")
                         ->check(WholeNumber(1, SaveKeys::kMaxLevel + 1));
    std::string levelRange;
    auto* levelsOpt =
        app.add_option("--levels", levelRange, "Play levels A-B in a row with the bot (retry a loss, next after a win)");
    bool bot = false;
    app.add_flag("--bot", bot, "Let the autopilot play the level through touch input");
    bool raceChallenge = false;
    app.add_flag("--race-challenge", raceChallenge,
                 "Headless, with --bot: play the race challenge's five stages through the board's controls");
    std::string recordPath, replayPath;
    app.add_option("--record", recordPath, "Record the run's input to FILE")->check(kNotEmpty);
    app.add_option("--replay", replayPath, "Replay the input recorded in FILE (and its seed)")->check(kNotEmpty)->check(CLI::ExistingFile);
    bool checkLevels = false;
    app.add_flag("--check-levels", checkLevels, "Check every level file and exit (status 1 if any has a problem)");
    std::string cookRunnerPath;
    app.add_option("--cook-runner", cookRunnerPath, "Wind the runner's yarn round its body meshes, write it to FILE and exit")
        ->check(kNotEmpty);
    app.add_option("--screenshot", options.screenshotPath, "Write a PNG of the window at --at seconds, then quit")->check(kNotEmpty);
    double at = 0;
    auto* atOpt = app.add_option("--at", at, "Game time of the screenshot, in seconds")->check(Seconds(0, true, kMaxRunSeconds));
    app.add_option("--bench-frames", options.benchFrames, "Draw N frames as fast as possible and print median and p95 times")
        ->check(WholeNumber(1, kMaxBenchFrames));
    app.add_option("--width", options.width, "Window width in pixels")->check(WholeNumber(1, kMaxWindowSide));
    app.add_option("--height", options.height, "Window height in pixels")->check(WholeNumber(1, kMaxWindowSide));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        Debug::Problem(std::string(e.what()) + "\nRun 'skein --help' for the options.");
        return 2;
    }
    // An option handle converts to true when its flag was given, whatever its value.
    if (raceChallenge && (!bot || *levelsOpt || *levelOpt)) {
        Debug::Problem("--race-challenge is played by the bot: give it with --bot and without --level or --levels");
        return 2;
    }
    LevelLoopOptions loop;
    if (*levelsOpt) {
        std::string error;
        if (!ParseLevelRange(levelRange, loop.first, loop.last, error)) {
            Debug::Problem(error);
            return 2;
        }
    }
    // Testing the flag and not the number lets seed 0 switch the jitter on as well.
    if (*jitterOpt) options.frameTimeJitter = jitterSeed;
    if (*secondsOpt) options.seconds = seconds;
    if (*framesOpt) options.frames = frames;
    if (*atOpt) options.screenshotAt = at;
    // A screenshot without --at is taken at 3 seconds; an explicit --at 0 is kept.
    if (!options.screenshotPath.empty() && !*atOpt) options.screenshotAt = 3.0;
    if (!*dataDirOpt) options.dataDir = DefaultDataDir();
    if (options.assetsDir.empty()) options.assetsDir = DefaultAssetsDir();

    if (!cookRunnerPath.empty()) {
        std::string message;
        // An empty configDir is passed on as it is; it stands for the config folder within the
        // assets.
        const ContentFolders folders = ContentFolders::At(options.assetsDir, options.configDir);
        const bool cooked = RunnerCook::CookToFile(folders.config, cookRunnerPath, message);
        if (cooked) {
            Debug::Print(message);
        } else {
            Debug::Problem(message);
        }
        return cooked ? 0 : 1;
    }
    if (checkLevels) {
        const ContentFolders folders = ContentFolders::At(options.assetsDir, options.configDir);
        GameContent config;
        // A configuration that can't be loaded gives status 2, apart from the 1 for faulty level
        // files, because the levels can't be checked without it.
        try {
            config = GameContent::LoadConfig(folders);
        } catch (const ConfigError& e) {
            Debug::Problem(e.what());
            return 2;
        }
        int count = 0;
        std::vector<std::string> problems = LevelCatalog::CheckAll(folders.levels(), config.levelConfig, &count);
        // The race levels are counted in a variable of their own and added, so that the closing
        // line covers both folders.
        int raceCount = 0;
        for (std::string& p : LevelCatalog::CheckAll(folders.raceLevels(), config.levelConfig, &raceCount)) problems.push_back(std::move(p));
        count += raceCount;
        for (const std::string& p : problems) Debug::Print(p);
        if (!problems.empty()) {
            Debug::Print(fmt::format("{} problem{} in {} level{}", problems.size(), problems.size() == 1 ? "" : "s", count,
                                     count == 1 ? "" : "s"));
            return 1;
        }
        Debug::Print(fmt::format("{} levels ok", count));
        return 0;
    }

    InputTape replay;
    if (!replayPath.empty()) {
        std::string error;
        // This must come before the Game is built from `options`, because the tape brings the seed
        // it was recorded with and a replay under another seed would not match.
        if (!replay.Load(replayPath, options.seed, error)) {
            Debug::Problem(error);
            return 2;
        }
    }

    // Declared outside the try block, so the game still exists when the handler below shuts it
    // down.
    Game game(options);
    if (!game.Boot()) {
        Debug::Problem(game.error());
        return 2;
    }
    // A stop signal ends whatever loop is driving frames (Game::Frame throws); the game then shuts down
    // as on any other exit and the program ends with status 0.
    try {
        return [&]() -> int {
            // This mode and the level range come before the window test, so they run without a
            // window even when --headless is not given.
            if (raceChallenge) {
                RaceChallengeOptions race;
                const bool done = RunRaceChallenge(game, race);
                game.Shutdown();
                return done ? 0 : 1;
            }
            if (*levelsOpt) {
                game.LoadFirstScene();
                LevelLoopStats stats;
                loop.stats = &stats;
                const int won = RunLevelLoop(game, loop);
                game.Shutdown();
                // Each level of the range must be won: 3-7 needs 7 - 3 + 1 = 5 wins. Even then, a
                // win counted before the finish makes the run fail.
                return won == loop.last - loop.first + 1 && stats.winsBeforeTheFinish == 0 ? 0 : 1;
            }
            // Stored before the first scene loads, so that the game starts on it: --level 5 saves
            // 4. This changes the saved progress in the data folder.
            if (*levelOpt) PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
            std::string why;
            // The display is asked about only when a window is wanted; `why` then holds the reason
            // for the message further down.
            const bool window = !options.headless && DisplayAvailable(&why);
            if (window) return RunWindow(game, bot);
            if (*levelOpt || bot || !replayPath.empty()) {
                // Read before the run, so that the printed line names the level that was played
                // even if the run changes the saved one.
                const int shown = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1;
                if (!ReachMainMenu(game)) return 1;
                InputTape record;
                LevelRunOptions run;
                // A tape takes precedence over --bot, so that two sources of input never feed the
                // same run.
                run.bot = bot && replayPath.empty();
                run.replay = replayPath.empty() ? nullptr : &replay;
                run.record = recordPath.empty() ? nullptr : &record;
                const LevelRunResult result = RunLevel(game, run);
                // The outcome is told by this line and not by the exit status: a lost level also
                // ends with 0.
                game.PrintLine(result.Describe(shown));
                game.Shutdown();
                if (!recordPath.empty()) {
                    std::string error;
                    // The seed is saved with the input, because the replay needs both to repeat
                    // the run.
                    if (!record.Save(recordPath, options.seed, error)) {
                        Debug::Problem(error);
                        return 1;
                    }
                }
                return 0;
            }
            if (!options.headless) Debug::Problem("no window can be opened (" + why + "); running the headless demo");
            return RunHeadless(game);
        }();
    } catch (const StopRequested& stop) {
        // Shutdown tells whether the progress was saved, and the message claims that only when it
        // was.
        const bool saved = game.Shutdown();
        Debug::Problem(std::string(StopSignals::Name(stop.signal)) + " received; " +
                       (saved ? "progress saved, stopping" : "stopping"));
        return 0;
    }
}
