#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "flow/ThemeManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"
#include "platform/ui/TextLabel.h"

namespace {
// A straight level 100 units long; its name tells which template was spawned.
Template StraightLevel(const std::string& name) {
    // The name is captured by value because the template is called later, when the scene spawns
    // the level and the parameter is long gone.
    return [name](Transform* parent) {
        GameObject* root = GameObject::Create(name, parent);
        auto* path = root->AddComponent<SplineComputer>();
        std::vector<SplinePoint> points(2);
        // The first point is the far end, so the path's percent runs against the direction of
        // play: 0 at z 100, where the finish goes, and 1 at z 0, where the runners start.
        points[0].position = {0, 0, 100};
        points[1].position = {0, 0, 0};
        path->type = SplineComputer::Type::Linear;
        path->SetPoints(points);
        return root;
    };
}

class LevelManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::vector<Template> ordinary, race;
        // The list lengths matter to the cases below: with 30 ordinary levels, a saved 30 is the
        // first that has to repeat an earlier one.
        for (int i = 0; i < 30; ++i) ordinary.push_back(StraightLevel("level " + std::to_string(i)));
        for (int i = 0; i < 5; ++i) race.push_back(StraightLevel("race " + std::to_string(i)));
        content.levels = ordinary;
        content.raceLevels = race;
    }
    void TearDown() override {
        // This flag is static and the challenge test turns it on through the store; without the
        // reset it would leak into the next test.
        LevelManager::isRaceChallange = false;
        GameTest::TearDown();
    }
    void PlayLevel(int saved) {
        store.SetInt(SaveKeys::LEVEL, saved);
        LoadMainSceneOnly();
        // One frame more than the placement takes, so positions read afterwards are final.
        Frames(LevelManager::kPlacementFrames + 1);
    }
    static LevelManager& lm() { return *LevelManager::agent; }
};
}  // namespace

namespace {
// A saved level with the template name, bonus flag and race flag it must lead to. The values
// follow the LevelChoice table, seen here through a loaded scene.
struct SpawnCase {
    int saved;
    const char* spawned;
    bool bonus, race;
};
const SpawnCase kSpawnCases[] = {
    {0, "level 0", false, false}, {4, "level 4", true, false}, {9, "level 9", false, true},
    {14, "level 14", true, false}, {19, "level 19", false, true}, {30, "level 20", false, false},
    {41, "level 21", false, false},
};
class LevelSpawnTest : public LevelManagerTest, public ::testing::WithParamInterface<SpawnCase> {};
}  // namespace

TEST_P(LevelSpawnTest, SavedLevelSpawnsItsTemplateKindAndFinish) {
    const SpawnCase& c = GetParam();
    PlayLevel(c.saved);
    ASSERT_NE(LevelManager::agent, nullptr);
    ASSERT_NE(lm().spawnedLevel, nullptr);
    EXPECT_EQ(lm().spawnedLevel->name, c.spawned) << "LEVEL " << c.saved;
    EXPECT_EQ(GameManager::agent->isBonusLevel, c.bonus) << "LEVEL " << c.saved;
    EXPECT_EQ(lm().shouldInitiateRace, c.race) << "LEVEL " << c.saved;
    // Bonus and race levels both use the finish's second child; on an ordinary level it must be
    // off.
    const bool secondFinish = c.bonus || c.race;
    EXPECT_EQ(lm().finish->transform().GetChild(1)->gameObject().activeSelf(), secondFinish) << "LEVEL " << c.saved;
    // The progress bar counts from one, so a saved 0 reads "1".
    EXPECT_EQ(UIManager::agent->from->text, std::to_string(c.saved + 1));
}
INSTANTIATE_TEST_SUITE_P(SavedLevels, LevelSpawnTest, ::testing::ValuesIn(kSpawnCases),
                         [](const auto& info) { return "Level" + std::to_string(info.param.saved); });

TEST_F(LevelManagerTest, RaceRunnersStartSideBySideAndFinishSitsAtThePathStart) {
    PlayLevel(9);
    EXPECT_TRUE(lm()._opponentFollower->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(lm()._character->transform().localPosition().x, -1.0f);
    EXPECT_FLOAT_EQ(lm()._opponent->transform().localPosition().x, 1.0f);
    // The test path runs from z 100 (percent 0) to z 0 (percent 1); runners start at percent 1.
    EXPECT_NEAR(lm().finish->transform().position().z, 100.0f, 1e-3f);
    EXPECT_NEAR(lm().start->position().z, 0.0f, 1e-3f);
    // The path is 100 units long, so one unit in from the end is percent 0.99, which lies at z 1.
    EXPECT_NEAR(lm()._pathFollower->transform().position().z, 1.0f, 0.05f) << "one unit into the path from its end";
}

TEST_F(LevelManagerTest, RaceChallengeTakesItsStagesWhateverTheLevel) {
    // The challenge is switched on through the store and must reach the static flag during
    // loading. A saved level of 3 alone would spawn "level 3"; the two finished steps select "race
    // 2" instead.
    store.SetInt(SaveKeys::IS_RACE_CHALLANGE, 1);
    store.SetInt(SaveKeys::RACE_STEPS, 2);
    PlayLevel(3);
    EXPECT_TRUE(LevelManager::isRaceChallange);
    EXPECT_EQ(lm().spawnedLevel->name, "race 2");
    EXPECT_TRUE(lm().shouldInitiateRace);
}

namespace {
// Four different colours, so the fog alone tells which theme was applied.
const Color kOrdinary0{0.1f, 0, 0}, kOrdinary1{0.2f, 0, 0}, kBonus{0, 1, 0}, kRace{0, 0, 1};
struct ThemeCase {
    int saved;
    Color fog;
};
class LevelThemeTest : public LevelManagerTest, public ::testing::WithParamInterface<ThemeCase> {};
}  // namespace

TEST_P(LevelThemeTest, ThemeFollowsTheLevelKind) {
    const ThemeCase& c = GetParam();
    ThemeManager::Theme b, r;
    b.fogColor = kBonus;
    r.fogColor = kRace;
    // With two ordinary themes, a saved 5 gives 5 / 5 = 1 and picks "one". The materials stay null
    // because only the fog is compared.
    content.themes.themes = {{"zero", nullptr, kOrdinary0, nullptr}, {"one", nullptr, kOrdinary1, nullptr}};
    content.themes.bonus = b;
    content.themes.race = r;
    PlayLevel(c.saved);
    EXPECT_EQ(RenderSettings::fogColor, c.fog) << "LEVEL " << c.saved;
}
INSTANTIATE_TEST_SUITE_P(SavedLevels, LevelThemeTest,
                         ::testing::Values(ThemeCase{0, kOrdinary0}, ThemeCase{5, kOrdinary1}, ThemeCase{4, kBonus},
                                           ThemeCase{9, kRace}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.saved); });

namespace {
// The finish props stand at the path's ends from the frame the level is made, and the start control
// waits until the runners are placed. Frames a third of a second long, each running many physics
// steps with the runner still where its body was built, neither start the run nor reach a finish.
struct PlacementCase {
    const char* what;
    int saved;
};
class LevelPlacementTest : public LevelManagerTest, public ::testing::WithParamInterface<PlacementCase> {};
}  // namespace

TEST_P(LevelPlacementTest, NoStartAndNoFinishBeforeTheRunnersArePlaced) {
    constexpr float kLongFrame = 1.0f / 3.0f;
    // PlayLevel is not used here: it would run past the placement frames that this test has to
    // observe.
    store.SetInt(SaveKeys::LEVEL, GetParam().saved);
    LoadMainSceneOnly();
    ASSERT_TRUE(lm().placingPlayers);
    EXPECT_NEAR(lm().finish->transform().position().z, 100.0f, 1e-3f) << "the finish is at the path's start at once";
    EXPECT_NEAR(lm().start->position().z, 0.0f, 1e-3f);
    StringCharacter& runner = *lm()._character;
    // The pointer goes to the screen's centre so that the tap reaches the start control and not a
    // menu button.
    const Vector2 openMenu = Input::screenSize() * 0.5f;  // the middle of the main menu: no button there
    int frames = 0;
    // The frame limit keeps a placement that never ends from hanging the test; the loop then stops
    // and the check after it fails.
    while (lm().placingPlayers && frames++ < 4 * LevelManager::kPlacementFrames) {
        Input::FeedPointer(true, openMenu);  // down and up within the frame: a quick tap on a slow phone
        Input::FeedPointer(false, openMenu);
        Frames(1, kLongFrame);
        EXPECT_FALSE(runner.isPlaying) << "a tap before the runner is placed starts nothing";
    }
    EXPECT_FALSE(lm().placingPlayers);
    // Repeats the earlier tap exactly, so the only thing that changed is that the runners have
    // been placed.
    Input::FeedPointer(true, openMenu);
    Input::FeedPointer(false, openMenu);
    Frames(1, kLongFrame);
    EXPECT_TRUE(runner.isPlaying) << "the same tap starts the run once the runner stands on its spawn point";
    Frames(3, kLongFrame);  // (the test level has no road: the runner falls off it, which is no win either)
    EXPECT_FALSE(runner.isFinish);
    EXPECT_FALSE(GameManager::agent->finishedRaceFirst);
    // The default of -1 tells a missing key from a saved 0, which the RunFinish case expects to
    // find.
    EXPECT_EQ(store.GetInt(SaveKeys::LEVEL, -1), GetParam().saved) << "no win";
}
INSTANTIATE_TEST_SUITE_P(Finishes, LevelPlacementTest,
                         ::testing::Values(PlacementCase{"RunFinish", 0}, PlacementCase{"BonusFinish", 4},
                                           PlacementCase{"RaceFinish", 9}),
                         [](const auto& info) { return std::string(info.param.what); });
