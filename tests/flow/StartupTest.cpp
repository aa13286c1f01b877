#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/Timer.h"
#include "services/Ads_Manager.h"
#include "services/GameAnalitycsManager.h"
#include "support/GameHarness.h"
#include "platform/ui/TextLabel.h"
#include "track/MagnetPowerup.h"
#include "ui/UIManager.h"

namespace {
class StartupTest : public GameTest {};
}  // namespace

TEST_F(StartupTest, BootsThroughTheLoadingSceneToTheMainMenu) {
    BootToMainMenu();
    ASSERT_TRUE(MainSceneLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, GameScenes::kMainA) << "remote group a";
    ASSERT_NE(UIManager::agent, nullptr);
    EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::MainMenu);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_NE(Ads_Manager::agent, nullptr) << "the ad facade survives the scene changes";
    EXPECT_EQ(World::Get().Find("_Init"), nullptr) << "the first scene is gone";
}

TEST_F(StartupTest, VariantArrivesInEitherOrderAndOnlyWithTheAbTest) {
    struct Case {
        float readyDelay, loadedDelay;
        bool abTest;
        int expected;
    };
    const Case cases[] = {
        {0.2f, 0.5f, true, 4},   // loaded after ready: still reaches the facade that survived
        {0.5f, 0.2f, true, 4},   // loaded first
        {0.2f, 0.5f, false, 1},  // no A/B test: the variant stays 1 whatever the remote value
    };
    for (const Case& c : cases) {
        // The facade outlives scene changes and a second one destroys itself, so without this
        // reset the previous case's instance, with its config, would answer for the next case.
        ResetEngine();
        Services::Reset();
        publisher.readyDelay = c.readyDelay;
        publisher.loadedDelay = c.loadedDelay;
        // The remote value is 4 in all three cases, so the 1 expected in the last one can come
        // only from isAbTest being off.
        publisher.remoteInts["NewAdditions"] = 4;
        startup.isAbTest = c.abTest;
        BootToMainMenu();
        ASSERT_NE(Ads_Manager::agent, nullptr);
        EXPECT_EQ(Ads_Manager::agent->config, c.expected) << c.readyDelay << "/" << c.loadedDelay << " ab " << c.abTest;
    }
}

TEST_F(StartupTest, TheFirstSceneWaitsForTheReadyEventWithoutATimeout) {
    // Ready lies far outside the five seconds stepped below, so leaving the first scene within
    // them could only be the work of a timeout.
    publisher.readyDelay = 1000.0f;
    Boot();
    SceneManager::LoadSceneNow(GameScenes::kFirst);
    Seconds(5.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, GameScenes::kFirst);
    const GameObject* status = World::Get().Find("debugStatus");
    ASSERT_NE(status, nullptr) << "the loading screen shows meanwhile, not a blank window";
    EXPECT_EQ(status->GetComponent<TextLabel>()->text, "LOADING");
}

TEST_F(StartupTest, SecondAdFacadeDestroysItself) {
    BootToMainMenu();
    Ads_Manager* first = Ads_Manager::agent;
    GameObject::Create("another")->AddComponent<Ads_Manager>();
    Frames(1);
    EXPECT_EQ(Ads_Manager::agent, first);
    EXPECT_EQ(World::Get().Find("another"), nullptr);
}

TEST_F(StartupTest, DispatcherStepsTheInactiveOpponentWhichDoesNothing) {
    LoadMainSceneOnly();
    // The argument makes the search include inactive objects; the opponent is still asleep at this
    // point.
    auto* opponent = World::Get().FindObjectOfType<StringCharacterAI>(true);
    ASSERT_NE(opponent, nullptr);
    EXPECT_FALSE(opponent->gameObject().activeInHierarchy());
    // With isPlaying already set, inactivity is the one thing left to hold the step count at 0.
    opponent->isPlaying = true;
    Frames(10);
    EXPECT_EQ(opponent->frameSteps, 0);
    opponent->transform().parent()->gameObject().SetActive(true);  // a race wakes the opponent's follower
    Frames(10);
    // Ten frames must give exactly 10; a second caller beside the dispatcher would give 20.
    EXPECT_EQ(opponent->frameSteps, 10) << "called once a frame, in the dispatcher's order";
}

// The runner and the magnet taken out of the scene while the dispatcher lives: it skips them and keeps
// stepping the others.
TEST_F(StartupTest, DispatcherSkipsCalleesDestroyedBeforeIt) {
    LoadMainSceneOnly();
    GlobalUpdateManager* dispatcher = GlobalUpdateManager::agent;
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_TRUE(dispatcher->_stringCharacter);
    ASSERT_TRUE(dispatcher->_magnetPowerup);
    StringCharacterAI* opponent = dispatcher->_stringCharacterAI.get();
    ASSERT_NE(opponent, nullptr);
    Object::Destroy(&dispatcher->_stringCharacter->gameObject());
    Object::Destroy(&dispatcher->_magnetPowerup->gameObject());
    // The frame lets the destructions take effect. From then on the dispatcher's handles test
    // false, which is what it can check before calling through them.
    Frames(1);
    EXPECT_FALSE(dispatcher->_stringCharacter);
    EXPECT_FALSE(dispatcher->_magnetPowerup);
    opponent->isPlaying = true;
    opponent->transform().parent()->gameObject().SetActive(true);
    Frames(10);
    EXPECT_EQ(opponent->frameSteps, 10);
}

TEST_F(StartupTest, TimerCountsRealSecondsWhateverTheTimeScale) {
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        ResetEngine();
        auto* timer = GameObject::Create("timer")->AddComponent<Timer>();
        Time::SetTimeScale(scale);
        timer->StartTimer();
        // The extra 0.05 s puts the reading clearly past the third tick. A timer on scaled time
        // would fail here: at scale 0.5 it would see about 1.5 s and show 1, at scale 0 it would
        // show 0.
        Seconds(3.05f);
        EXPECT_EQ(timer->seconds, 3) << "scale " << scale;
        timer->StopTimer();
        Seconds(2.0f);
        EXPECT_EQ(timer->seconds, 3);
    }
}

namespace {
// One launch: what the store and the remote configuration hold beforehand, and the scene, stored
// group and analytics dimension that must result. A negative cycles value leaves the wait
// unchecked.
struct RemoteGroupCase {
    const char* name;
    const char* stored;  // nullptr: nothing stored yet
    bool never;
    const char* remote;
    int scene;
    const char* storedAfter;  // nullptr: still absent
    const char* dimension;
    int cycles;  // "LOADING" cycles waited
};
// A stored group wins over the remote one and costs no wait, as in StoredB. NeverReady gives up
// after 16 cycles, goes to scene 2 and stores nothing, even though a remote value is set but not
// delivered.
const RemoteGroupCase kRemoteGroupCases[] = {
    {"NeverReady", nullptr, true, "a", 2, nullptr, "", 16},
    {"RemoteA", nullptr, false, "a", 1, "a", "Control Group A", -1},
    {"RemoteC", nullptr, false, "c", 1, "c", "Control Group B", -1},
    {"StoredB", "b", false, "a", 2, "b", "", 0},
};
class StartupRemoteGroupTest : public StartupTest, public ::testing::WithParamInterface<RemoteGroupCase> {};
}  // namespace

TEST_P(StartupRemoteGroupTest, LoadingSceneSettlesTheGroupFromTheRemoteConfiguration) {
    const RemoteGroupCase& c = GetParam();
    if (c.stored != nullptr) store.SetString("AB_TEST", c.stored);
    analytics.remoteConfigNever = c.never;
    analytics.remoteConfigs["control_g"] = c.remote;
    // The loading screen's label, read each frame while the loading scene is up; a new cycle shows
    // its first dot.
    Boot();
    SceneManager::LoadSceneNow(GameScenes::kFirst);
    int cyclesShown = 0;
    std::string shown, longest;
    RunUntil(
        [&] {
            const GameAnalitycsManager* m = GameAnalitycsManager::agent;
            if (m != nullptr && m->debugStatus) {
                const std::string& text = m->debugStatus->text;
                // Counts only the change to one dot, so a text that stays up for several frames is
                // still one cycle.
                if (text != shown && text == "LOADING.") ++cyclesShown;
                if (text.size() > longest.size()) longest = text;
                shown = text;
            }
            return MainSceneLoaded();
        },
        12.0f);
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.scene);
    if (c.storedAfter == nullptr) {
        EXPECT_FALSE(store.HasKey("AB_TEST"));
    } else {
        EXPECT_EQ(store.GetString("AB_TEST", "zzz"), c.storedAfter);
    }
    EXPECT_EQ(analyticsSdk->CustomDimension01(), c.dimension);
    ASSERT_NE(GameAnalitycsManager::agent, nullptr);
    if (c.cycles >= 0) {
        // Despite its name, timeout is compared as a number of label cycles, not as seconds.
        EXPECT_EQ(GameAnalitycsManager::agent->timeout, c.cycles);
        EXPECT_EQ(cyclesShown, c.cycles) << "the label animates once per cycle";
    }
    EXPECT_FALSE(GameAnalitycsManager::agent->debugStatus) << "the label went with its scene";
    if (c.never) {
        // Checked only for the row that waits through full cycles; a row that leaves early, such
        // as StoredB, need not reach the third dot.
        EXPECT_EQ(longest, "LOADING...");
    }
    EXPECT_FALSE(GameAnalitycsManager::agent->debugStatus) << "the label went with its scene";
}
// The row's name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Groups, StartupRemoteGroupTest, ::testing::ValuesIn(kRemoteGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });
