/*
 * Drives a whole race challenge by pressing the game's own buttons and reading the saved progress
 * to see what came of it. RunRaceChallenge opens the board from the main menu, notes the prize and
 * starts the challenge, then plays the stages with RunLevel. Between races it waits for the
 * outcome screen, presses the control that leads on and waits for the main menu again, where the
 * next race starts. The saved step count, not the race result, decides whether a stage was won.
 */
#include "RaceChallengeRun.h"
#include "Game.h"
#include "LevelRun.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "meta/CostumizsationsShop.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "ui/RaceChallangeUI.h"
#include "ui/UIManager.h"
#include <fmt/format.h>

namespace {

void Frames(Game& game, int n) {
    for (int i = 0; i < n; ++i) game.Frame();
}

// Presses a button of the shown screens by its object's name; false when it is not there to press.
bool Press(Game& game, const char* name) {
    GameObject* go = World::Get().Find(name);
    auto* button = go != nullptr ? go->GetComponent<Button>() : nullptr;
    // An object that exists but is hidden counts as missing, so a control of a closed screen is
    // not clicked.
    if (button == nullptr || !go->activeInHierarchy()) return false;
    button->Click();
    game.Frame();
    return true;
}

bool WaitForMainMenu(Game& game) {
    // At 1/60 s a frame this gives up after 600 / 60 = 10 seconds of game time.
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame();
    return game.ReachedMainMenu();
}

// Without a UIManager the answer is MainMenu, which WaitForOutcome takes as "not there yet" and
// keeps waiting.
ScreenType Shown() { return UIManager::agent != nullptr ? UIManager::agent->currentScreen : ScreenType::MainMenu; }

// After a race: the board (a won stage) or the lose screen, once its delay has passed.
void WaitForOutcome(Game& game) {
    // Gives up after 240 frames even if neither screen came; the caller judges the race by the
    // saved steps either way.
    for (int i = 0; i < 60 * 4 && Shown() != ScreenType::RaceChallange && Shown() != ScreenType::Lose; ++i) game.Frame();
    Frames(game, 60 * 3);  // the tick's pop, the payout and the marker's climb
}
}  // namespace

bool RunRaceChallenge(Game& game, const RaceChallengeOptions& options) {
    game.LoadFirstScene();
    if (!WaitForMainMenu(game)) return false;
    if (!Press(game, "raceChallengeButton")) {
        game.PrintLine("race challenge: the main menu has no race control");
        return false;
    }
    // The board builds itself as it first shows: the prize it offers is the one the challenge must hand over.
    const RaceChallangeUI* board = UIManager::agent != nullptr ? UIManager::agent->_raceChallangeUI : nullptr;
    // Copied by value: the checks after the last race compare with what was offered at the start,
    // whatever the board holds by then.
    const CostumizsationsShop::Reward prize = board != nullptr ? board->challangeReward : CostumizsationsShop::Reward{};
    game.PrintLine(fmt::format("race challenge: the board offers {}{} ({}), {} of {} races won", 
                               CostumizsationsShop::PRODUCT_PREFIX[static_cast<size_t>(prize.rewardType)], prize.rewardID,
                               prize.rewardIcon, PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0), RaceChallangeUI::kStages));
    if (!Press(game, "startRaceChallange")) {
        game.PrintLine("race challenge: the board has no start control");
        return false;
    }
    if (!WaitForMainMenu(game)) return false;
    bool victory = false;
    // Starts at the saved step, so a half-played challenge resumes: with 2 races already won, the
    // first one here is printed as stage 3.
    for (int stage = PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0); stage < RaceChallangeUI::kStages && !victory; ++stage) {
        bool won = false;
        for (int tries = 1; tries <= options.tries && !won; ++tries) {
            const int gemsBefore = PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
            LevelRunOptions run;
            run.bot = true;
            run.botStyle = tries - 1;
            const LevelRunResult r = RunLevel(game, run);
            WaitForOutcome(game);
            // In the race with index 2 the counter reads 2 beforehand; only a rise to 3 or more
            // counts as a win, and a loss leads to another try.
            won = PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0) > stage;
            game.PrintLine(fmt::format("race stage {} try {}: {} distance {:.0f}/{:.0f} time {:.1f}s gems {:+}{}", stage + 1, tries,
                                       won ? "won" : "lost", r.distance, r.pathLength, r.seconds,
                                       PlayerPrefs::GetInt(SaveKeys::GEMS, 0) - gemsBefore, r.RaceOutcome()));
            const RaceChallangeUI* shown = UIManager::agent != nullptr ? UIManager::agent->_raceChallangeUI : nullptr;
            // The victory panel ends both loops before the next-race control is looked for, so the
            // panel is still up for its continue control below.
            if (won && shown != nullptr && shown->vicotryWindow != nullptr && shown->vicotryWindow->activeInHierarchy()) {
                victory = true;
                break;
            }
            // Next race after a win, retry after a loss: both reload the scene into the stage "RACE_STEPS" names.
            if (!(won ? Press(game, "nextRaceChallange") : Press(game, "retryButton"))) {
                if (GameManager::agent != nullptr) GameManager::agent->Restart();
            }
            if (!WaitForMainMenu(game)) return false;
        }
        if (!won) break;
    }
    const int type = static_cast<int>(prize.rewardType);
    const bool owned = PlayerPrefs::GetInt(CostumizsationsShop::OwnedKey(type, prize.rewardID), 0) == 1;
    const bool selected = PlayerPrefs::GetInt(CostumizsationsShop::SelectedKey(type), 0) == prize.rewardID;
    game.PrintLine(fmt::format("race challenge: {}; RACE_STEPS {}; prize {}{} ({}) {}", victory ? "victory panel shown" : "not finished",
                               PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0), CostumizsationsShop::PRODUCT_PREFIX[static_cast<size_t>(type)],
                               prize.rewardID, prize.rewardIcon, owned && selected ? "owned and selected" : "not owned"));
    if (victory) {
        // The victory panel's continue control: the ordinary levels resume.
        Press(game, "victoryContinue");
        WaitForMainMenu(game);
        const bool ordinary = LevelManager::agent != nullptr && !LevelManager::isRaceChallange;
        game.PrintLine(fmt::format("race challenge: continue leads to {}", ordinary ? "the ordinary levels" : "another race"));
    }
    return victory && owned && selected;
}
