/*
 * Follows the race-challenge board from the stored count of races won to what it shows, and from
 * one more win to its rewards. The count is stored before the scene is built, and the screen is
 * built hidden. Wins reach the board through UIManager, through the board itself or through
 * GameManager. The checks then step engine time through the animation and read both the scene
 * objects and the in-memory store.
 */
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "meta/CostumizsationsShop.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineHarness.h"
#include "ui/RaceChallangeUI.h"
#include "ui/UIManager.h"
#include <string>

namespace {
// The board as the race-challenge screen holds it: five ticks, three medals, six stage positions 100
// canvas units apart (stage s at y 100 × s), the marker, start and next controls, the two windows, and
// a shop whose first race reward is hat 7.
class RaceChallangeTest : public EngineTest {
protected:
    MemoryStore store;
    UIManager* ui = nullptr;
    GameManager* game = nullptr;
    CostumizsationsShop* shop = nullptr;
    RaceChallangeUI* board = nullptr;
    GameObject* screen = nullptr;

    // Also called between table rows on the same fixture object, so the store must be emptied here
    // or gems from one row would count in the next. The challenge flag is static and outlives a
    // scene, which is why it is cleared on both sides of a test.
    void SetUp() override {
        EngineTest::SetUp();
        store.DeleteAll();
        PlayerPrefs::Use(&store);
        LevelManager::isRaceChallange = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
        LevelManager::isRaceChallange = false;
    }

    // Everything gets a RectTransform because the marker's place is read from anchoredPosition; y
    // matters just for the stages and the marker.
    static GameObject* Element(const std::string& name, Transform& parent, float y = 0.0f) {
        GameObject* go = GameObject::Create(name, &parent);
        go->AddComponent<RectTransform>()->anchoredPosition = Vector2(0.0f, y);
        return go;
    }

    // Builds the board with `steps` races already won. The screen stays hidden until Show().
    void BuildBoard(int steps) {
        // Written through PlayerPrefs, so SetUp must have selected the store already.
        PlayerPrefs::SetInt(SaveKeys::RACE_STEPS, steps);
        Build([&] {
            ui = GameObject::Create("Canvas")->AddComponent<UIManager>();
            game = GameObject::Create("GameManager")->AddComponent<GameManager>();
            shop = GameObject::Create("Shop")->AddComponent<CostumizsationsShop>();
            CostumizsationsShop::ProductsCatalog hats;
            hats.type = LocalProductType::Hat;
            // Eight products, so that index 7, the reward's hat, exists.
            hats.productsStacks.push_back({ProductLevel::Basic, std::vector<CostumizsationsShop::Product>(8)});
            hats.productsStacks[0].products[7].icon = "hat_7";
            // An empty catalog comes first, which puts the hats at index 1.
            shop->products = {CostumizsationsShop::ProductsCatalog{}, hats};
            shop->rewards = {{LocalProductType::Hat, 7, "hat_7"}};
            screen = GameObject::Create("RaceChallange");
            // Deactivated before the board component is added, so that component never sits on an
            // active object while its references are unset.
            screen->SetActive(false);
            board = screen->AddComponent<RaceChallangeUI>();
            Transform& t = screen->transform();
            board->mainWindow = Element("mainWindow", t);
            board->vicotryWindow = Element("victoryWindow", t);
            board->vicotryWindow->SetActive(false);
            Transform& w = board->mainWindow->transform();
            for (int i = 0; i < 5; ++i) board->checkmarks.push_back(Element("checkmark" + std::to_string(i), w));
            for (int k = 0; k < 3; ++k) board->medals.push_back(Element("medal" + std::to_string(k), w));
            // Five races need six stages: stage s is where the marker stands after s wins, with
            // stage 0 as the start.
            for (int s = 0; s <= 5; ++s) board->raceStages.push_back(Element("raceStage" + std::to_string(s), w, 100.0f * static_cast<float>(s)));
            // Starts off every stage, so even the zero-wins check at y 0 passes only if the board
            // has moved the marker.
            board->placeholder = Element("placeholder", w, -50.0f);
            board->startButton = Element("start", w);
            board->nextButton = Element("next", w);
            // A size other than 1 shows whether the button's entrance returns to the scale it had
            // or just ends at 1.
            board->nextButton->transform().SetLocalScale(Vector3(2, 2, 2));
            board->nextButton->SetActive(false);
            board->bestRewardIcon = Element("prize", w)->AddComponent<Image>();
            board->victoryScreenReward = Element("victoryPrize", board->vicotryWindow->transform())->AddComponent<Image>();
            board->_costumizsationsShop = shop;
            // DisplayChallangeEnd and RaceFinish are called on other objects, so UIManager needs
            // this link to the board.
            ui->_raceChallangeUI = board;
        });
    }
    void Show() {
        screen->SetActive(true);
        Frames(1);
    }
    float MarkerY() const { return board->placeholder->GetComponent<RectTransform>()->anchoredPosition.y; }
    bool Shown(const GameObject* go) const { return go->activeSelf(); }
};
}  // namespace

// The board's steps, from the races won before: what it shows, and what the next win does.
TEST_F(RaceChallangeTest, EachWinPopsTheNextTickPaysItsGemsAndClimbs) {
    struct Case {
        int steps;
        int gemsPaid;       // −1: the victory panel instead
        int medalHiddenByWin;  // −1: none
    };
    // With the two tests below, the paid wins give 50, 100, 200 and 400 gems. The fifth win pays
    // no gems and gives the hat instead.
    for (const Case& c : {Case{0, 50, -1}, Case{3, 400, 1}, Case{4, -1, 2}}) {
        TearDown();
        SetUp();
        BuildBoard(c.steps);
        LevelManager::isRaceChallange = true;
        // Both the stored flag and the static one are set, so the final row can show that the last
        // win clears the two of them.
        PlayerPrefs::SetInt(SaveKeys::IS_RACE_CHALLANGE, 1);
        Show();
        EXPECT_EQ(board->challangeReward.rewardID, 7) << c.steps;
        EXPECT_EQ(board->bestRewardIcon->sprite, "hat_7") << c.steps;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(board->checkmarks[static_cast<size_t>(i)]), i < c.steps) << c.steps << " tick " << i;
        // Medal k stays until more than k + 2 races are won. At 3 wins medal 0 is gone and medal 1
        // remains; the fourth win hides medal 1, as the table says.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Shown(board->medals[static_cast<size_t>(k)]), k + 2 >= c.steps) << c.steps << " medal " << k;
        EXPECT_FLOAT_EQ(MarkerY(), 100.0f * static_cast<float>(c.steps)) << c.steps;

        ui->DisplayChallangeEnd();
        // Ticks count from zero, so with 3 races won the next tick is index 3. Five wins would
        // have no next tick, which is why the table stops at 4.
        GameObject* tick = board->checkmarks[static_cast<size_t>(c.steps)];
        EXPECT_TRUE(Shown(tick)) << c.steps;
        EXPECT_FALSE(Shown(board->startButton)) << c.steps;
        EXPECT_EQ(store.GetInt(SaveKeys::RACE_STEPS), c.steps + 1) << "stored at once: " << c.steps;
        if (c.medalHiddenByWin >= 0) {
            EXPECT_FALSE(Shown(board->medals[static_cast<size_t>(c.medalHiddenByWin)])) << c.steps;
        }
        // The waits add up from the win: at 0.25 s the tick is still growing, at 0.55 s the gems
        // are stored, at 1.75 s the marker has arrived or the victory window is open, and at 2.65
        // s the next button is at full size.
        Seconds(0.25f);
        EXPECT_GT(tick->transform().localScale().x, 0.0f) << "the tick pops in: " << c.steps;
        EXPECT_LT(tick->transform().localScale().x, 1.2f) << c.steps;
        Seconds(0.3f);
        EXPECT_EQ(store.GetInt(SaveKeys::GEMS), c.gemsPaid < 0 ? 0 : c.gemsPaid) << c.steps;
        Seconds(1.2f);
        if (c.gemsPaid >= 0) {
            EXPECT_NEAR(MarkerY(), 100.0f * static_cast<float>(c.steps + 1), 0.5f) << c.steps;
            EXPECT_FALSE(Shown(board->vicotryWindow)) << c.steps;
            Seconds(0.9f);
            EXPECT_TRUE(Shown(board->nextButton)) << c.steps;
            EXPECT_NEAR(board->nextButton->transform().localScale().x, 2.0f, 0.01f) << "back to its own size: " << c.steps;
            EXPECT_EQ(store.GetInt(SaveKeys::IS_RACE_CHALLANGE), 1) << c.steps;
        } else {
            EXPECT_TRUE(Shown(board->vicotryWindow));
            EXPECT_FALSE(Shown(board->mainWindow));
            EXPECT_EQ(board->victoryScreenReward->sprite, "hat_7");
            EXPECT_EQ(store.GetInt(CostumizsationsShop::OwnedKey(1, 7)), 1) << "the prize is owned";
            EXPECT_EQ(store.GetInt(CostumizsationsShop::SelectedKey(1)), 7) << "and worn";
            EXPECT_FALSE(Shown(board->nextButton)) << "no sixth race";
            EXPECT_EQ(store.GetInt(SaveKeys::IS_RACE_CHALLANGE), 0) << "the challenge is over";
            EXPECT_FALSE(LevelManager::isRaceChallange);
        }
    }
}

// The first call takes the board from 1 to 2 wins and pays 100. Each wait is 3 s, longer than the
// 2.65 s followed above, so the second call is refused after the first step has finished and not
// just during its animation. A repeat would show as a third tick, more gems or a marker past 200.
TEST_F(RaceChallangeTest, ASecondStepUpOnTheSameBoardDoesNothing) {
    BuildBoard(1);
    Show();
    board->ProgressInChallange();
    Seconds(3.0f);
    board->ProgressInChallange();
    Seconds(3.0f);
    EXPECT_EQ(store.GetInt(SaveKeys::RACE_STEPS), 2);
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS), 100);
    EXPECT_FALSE(Shown(board->checkmarks[2]));
    EXPECT_NEAR(MarkerY(), 200.0f, 0.5f);
}

// A race won in challenge mode shows the board and steps it up even though the screen was hidden until
// then: the board is built from the races won before this one, so the marker climbs from there.
TEST_F(RaceChallangeTest, TheRunnerFirstInTheChallengeStepsTheBoardUp) {
    BuildBoard(2);
    LevelManager::isRaceChallange = true;
    // The list is indexed by screen type, so it must reach the race-challenge entry; the other new
    // entries stay null.
    ui->canvasScreens.resize(static_cast<size_t>(ScreenType::RaceChallange) + 1, nullptr);
    ui->canvasScreens[static_cast<size_t>(ScreenType::RaceChallange)] = screen;
    Element("Content", screen->transform());  // the screen switch turns on the first child
    game->RaceFinish();
    EXPECT_EQ(ui->currentScreen, ScreenType::RaceChallange);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(store.GetInt(SaveKeys::RACE_STEPS), 3);
    EXPECT_EQ(store.GetInt(SaveKeys::LEVEL), 0) << "a challenge race does not advance the level";
    // The store already says 3 while the marker is still at stage 2: the count is saved at once
    // and the climb to 300 comes after.
    EXPECT_FLOAT_EQ(MarkerY(), 200.0f);
    Seconds(2.0f);
    EXPECT_NEAR(MarkerY(), 300.0f, 0.5f);
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS), 200);
}

// A finished challenge: every tick shown, the marker at the top and nothing left to start.
TEST_F(RaceChallangeTest, AFinishedChallengeOffersNoStart) {
    // Five is the top of the range: the marker uses the last stage, index 5 at y 500, and all
    // ticks, 0 to 4, are shown.
    BuildBoard(5);
    Show();
    for (GameObject* tick : board->checkmarks) EXPECT_TRUE(Shown(tick));
    EXPECT_FLOAT_EQ(MarkerY(), 500.0f);
    EXPECT_FALSE(Shown(board->startButton));
}
