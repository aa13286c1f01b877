/*
 * Plays a range of levels by repeating one cycle: buy an upgrade on the main menu, run the level
 * with the bot, wait for the end screen, take any chest room and gems, then restart back to the
 * menu. The saved LEVEL value links the steps: it selects where the range starts, and its increase
 * is what counts as a win. Each wait is bounded by a number of frames, so a screen that does not
 * appear cannot hang the loop. Counts gather in a LevelLoopStats, and the range stops at the first
 * level that uses up its tries.
 */
#include "LevelLoop.h"
#include "Bot.h"
#include "Game.h"
#include "LevelRun.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/time/Time.h"
#include "ui/UIManager.h"
#include <chrono>
#include <fmt/format.h>

namespace {
constexpr float kFinishMargin = 5.0f;  // world units short of the path's end that still count as there

// Lists the screens a run can end on; a missing UI manager counts as no end screen.
bool EndScreenShown() {
    if (UIManager::agent == nullptr) return false;
    switch (UIManager::agent->currentScreen) {
        case ScreenType::Win:
        case ScreenType::Lose:
        case ScreenType::NewVeh:
        case ScreenType::HatOffer:
        case ScreenType::ChestRoom:
            return true;
        default:
            return false;
    }
}

// Lets the end sequence play out (the end screen comes 0.5 s after the end, the score counts for 1.5 s).
void WaitForEndScreen(Game& game) {
    // Waits at most 240 frames for the screen, then runs 120 more whether or not it came. At 60 Hz
    // that is 4 s and 2 s, the second part covering the 1.5 s score count.
    for (int i = 0; i < 60 * 4 && !EndScreenShown(); ++i) game.Frame();
    for (int i = 0; i < 60 * 2; ++i) game.Frame();
}

// A win with three keys opened the chest room: the bot opens boxes in order while its keys last, lets
// the last one show its reward, and leaves by the continue control when boxes are left.
void TakeChestRoom(Game& game, int level, LevelLoopStats& stats) {
    // Called after every win, so it returns at once when the win led to another screen.
    if (UIManager::agent == nullptr || UIManager::agent->currentScreen != ScreenType::ChestRoom) return;
    const int gemsBefore = PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
    const int opened = Bot::OpenChestBoxes();
    for (int i = 0; i < 60 * 3; ++i) game.Frame();
    // Checked again because the room may have closed by itself during the 180 frames above; the
    // control is pressed only while the room is still up.
    if (UIManager::agent != nullptr && UIManager::agent->currentScreen == ScreenType::ChestRoom) {
        if (GameObject* close = World::Get().Find("closeChestRoom")) {
            if (auto* button = close->GetComponent<Button>()) button->Click();
        }
    }
    game.Frame();
    ++stats.chestRooms;
    stats.boxesOpened += opened;
    // The gem change is printed with its sign, as the difference between the balances before and
    // after the visit.
    game.PrintLine(fmt::format("level {}: chest room: {} boxes opened, {:+} gems", level, opened,
                               PlayerPrefs::GetInt(SaveKeys::GEMS, 0) - gemsBefore));
}

// On the main menu before a run: one upgrade when the gems reach it.
void BuyAnUpgrade(Game& game, int level, LevelLoopStats& stats) {
    const int gemsBefore = PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
    const std::string what = Bot::BuyUpgrade();
    // An empty name means nothing was bought, so no frame is run and no count changes.
    if (what.empty()) return;
    game.Frame();
    ++stats.upgradesBought;
    // The price is taken from the drop in the saved gem balance, so this code needs no price table
    // of its own.
    stats.gemsSpent += gemsBefore - PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
    const char* key = what == "speed" ? SaveKeys::SPEED_LVL : SaveKeys::SCORE_LVL;
    game.PrintLine(fmt::format("level {}: bought {} level {} for {} gems", level, what,
                               PlayerPrefs::GetInt(key, SaveKeys::UPGRADE_DEFAULT),
                               gemsBefore - PlayerPrefs::GetInt(SaveKeys::GEMS, 0)));
}

// The retry and next controls both restart; the scene that comes back reads "LEVEL" again.
void PressRestart(Game& game) {
    if (GameManager::agent != nullptr) GameManager::agent->Restart();
    // Up to 600 frames for the main menu to come back; after that the caller carries on
    // regardless.
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame();
}
}  // namespace

// The outputs may already be overwritten when this returns false, so use them only on success.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error) {
    try {
        size_t used = 0;
        // stoi reports how many characters it read, which tells the two forms apart. For "1-30" it
        // stops after 1, at the '-'; the rest, "30", uses 2 more, and 1 + 1 + 2 matches the length
        // of 4. "1-30x" has length 5 and is refused.
        first = std::stoi(text, &used);
        if (used == text.size()) {
            last = first;
        } else if (text[used] == '-') {
            size_t used2 = 0;
            last = std::stoi(text.substr(used + 1), &used2);
            if (used + 1 + used2 != text.size()) throw std::invalid_argument("trailing text");
        } else {
            throw std::invalid_argument("not a range");
        }
    } catch (const std::exception&) {
        error = "--levels: expected N or A-B (for example 1-30), not '" + text + "'";
        return false;
    }
    if (first < 1 || last < first) {
        error = "--levels: the range must start at 1 or above and not run backwards: '" + text + "'";
        return false;
    }
    // Level numbers are one above the saved value, so the highest playable number is one above the
    // highest saved one.
    if (last > SaveKeys::kMaxLevel + 1) {
        error = "--levels: level numbers go up to " + std::to_string(SaveKeys::kMaxLevel + 1) + ", not '" + text + "'";
        return false;
    }
    return true;
}

int RunLevelLoop(Game& game, const LevelLoopOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    // The saved value counts from 0 while levels are named from 1: to start at level 5, 4 is
    // stored.
    PlayerPrefs::SetInt(SaveKeys::LEVEL, options.first - 1);
    for (int i = 0; i < 60 * 60 && !game.ReachedMainMenu(); ++i) game.Frame();
    int won = 0;
    int played = 0;
    LevelLoopStats ownStats;
    // Counts are added to the caller's struct without clearing it first, so one struct can total
    // several calls.
    LevelLoopStats& stats = options.stats != nullptr ? *options.stats : ownStats;
    for (int level = options.first; level <= options.last; ++level) {
        ++played;
        bool levelWon = false;
        int tries = 0;
        LevelRunResult last;
        while (tries < options.tries && !levelWon) {
            ++tries;
            const int before = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0);
            BuyAnUpgrade(game, level, stats);
            LevelRunOptions run;
            run.bot = true;
            // Each retry plays in the bot's next style. Tries 1, 2 and 3 use hazard margins of
            // 0.9, 1.25 and 1.6 and look 28, 24 and 20 units ahead; a fourth try would repeat the
            // first style.
            run.botStyle = tries - 1;
            last = RunLevel(game, run);
            WaitForEndScreen(game);
            // Winning is judged by saved progress, not by the run's own result, which can say the
            // finish was reached without LEVEL having moved on.
            levelWon = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) > before;
            // The chest room comes before the gems are collected, which keeps the win's payout out
            // of the gem change printed for the room.
            if (levelWon) TakeChestRoom(game, level, stats);
            if (levelWon && last.bikeSeconds > 0.0) ++stats.levelsRidden;
            if (levelWon && UIManager::agent != nullptr) UIManager::agent->CollectGems();
            const int gemsPaid = levelWon && UIManager::agent != nullptr ? UIManager::agent->totalGemsAmount : 0;
            // A run that ended without a game over and without progress, for example by running
            // out of time, reads "not won" rather than "lost".
            std::string line = fmt::format("level {} try {}: {} score {} gems {} distance {:.0f}/{:.0f} time {:.1f}s", level, tries,
                                           levelWon ? "won" : (last.lost ? "lost" : "not won"), last.score, gemsPaid,
                                           last.distance, last.pathLength, last.seconds);
            if (last.race) line += last.RaceOutcome();
            if (last.bikeSeconds > 0.0) line += fmt::format(" on the motorcycle {:.1f}s", last.bikeSeconds);
            // Every finish of a level stands at the end of its path (the roll goes on past it).
            if (levelWon && last.distance < last.pathLength - kFinishMargin) {
                ++stats.winsBeforeTheFinish;
                line += " WON BEFORE THE FINISH";
            }
            game.PrintLine(line);
            // Done after wins and losses alike, because the next try or level begins on the main
            // menu, where upgrades are bought.
            PressRestart(game);
        }
        if (levelWon) ++won;
        if (!levelWon) {
            // The saved level did not move on: the next level of the range is not reachable this way.
            break;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The level that stopped the range counts as played: winning levels 1 and 2 and failing level
    // 3 gives "2 of 3", even when 30 were asked for.
    game.PrintLine(fmt::format("summary: {} of {} levels won; GEMS {}, LEVEL {}, HS {}, SPEED_LVL {}, SCORE_LVL {}; "
                               "{} upgrades bought, {} chest rooms ({} boxes opened); {:.1f}s wall time",
                               won, played, PlayerPrefs::GetInt(SaveKeys::GEMS, 0), PlayerPrefs::GetInt(SaveKeys::LEVEL, 0),
                               PlayerPrefs::GetInt(SaveKeys::HS, 0),
                               PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT),
                               PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT), stats.upgradesBought,
                               stats.chestRooms, stats.boxesOpened, wall));
    if (stats.winsBeforeTheFinish > 0) game.PrintLine(fmt::format("{} wins came before the finish", stats.winsBeforeTheFinish));
    return won;
}
