// Every committed level, played by the bot as `skein --headless --bot` plays it: once the run has
// warmed up, no frame may allocate, through the whole run and its final roll, until the runner stops
// playing. Two frames of change are not counted: the one that starts the final roll (the body
// becomes a ball: its volumes go, its torn parts are gathered once) and the one that ends the run
// (the win or the loss: its screens, saves and event lines). The player has played before, so the
// saved keys the run writes exist already. Counted: every operator new of the program and every block Bullet's recycling heap takes
// from the system heap. A failure names the frame and the call stacks of its first allocations.
//
// Switched off until the allocations that remain are gone (run it with
// --gtest_also_run_disabled_tests --gtest_filter='*LevelAllocationTest*'): bones, a dropped bike,
// thrown hats and obstacles get a new rigid body each; the win's score sequence, event log lines and
// saved keys; effects made from templates; tween and power-up calls that hold more than a reference.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "support/AllocationCounter.h"
#include "support/EngineHarness.h"
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Two seconds of the run: the first swing of every kind of part, lists and pools at their size.
constexpr int kWarmUpFrames = 120;
constexpr int kMaxFrames = 60 * 120;

long long Allocations() { return AllocationCounter::Count() + BulletHeap::HeapAllocations(); }

std::vector<int> CommittedLevels() {
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SKEIN_SOURCE_DIR) / "assets" / "levels")) {
        if (e.path().extension() == ".json") ++count;
    }
    std::vector<int> levels;
    for (int n = 1; n <= count; ++n) levels.push_back(n);
    return levels;
}

struct Case {
    int level;
    const char* group;  // "A" on foot, "B" with the motorcycle
};
void PrintTo(const Case& c, std::ostream* out) { *out << "level " << c.level << " group " << c.group; }

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int level : CommittedLevels()) {
        cases.push_back({level, "A"});
        // Group B boards the bike: bonus levels start on it, grown runners board it on the others.
        cases.push_back({level, "B"});
    }
    return cases;
}

class LevelAllocationTest : public EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    fs::path dataDir;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        dataDir = fs::temp_directory_path() / ("skein-levelalloc-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        AllocationCounter::StopRecording();
        BulletHeap::onHeapAllocation = nullptr;
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        fs::remove_all(dataDir);
    }
};

TEST_P(LevelAllocationTest, DISABLED_TheRunAndItsFinalRollAllocateNothing) {
    const Case c = GetParam();
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    o.group = std::string(c.group);
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    PlayerPrefs::SetInt(SaveKeys::LEVEL, c.level - 1);
    PlayerPrefs::SetInt(SaveKeys::GEMS, 0);
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, 0);
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());

    Bot bot;
    int64_t frame = 0;
    const auto step = [&] {
        bot.Feed(frame++);
        game.Frame(kFrame);
    };
    Ref<StringCharacter> runner;
    for (int i = 0; i < 600 && !(runner && runner->isPlaying); ++i) {
        step();
        runner = Ref<StringCharacter>(World::Get().FindObjectOfType<StringCharacter>());
    }
    ASSERT_TRUE(runner && runner->isPlaying) << "the run started";
    for (int i = 0; i < kWarmUpFrames; ++i) step();

    long long allocations = 0;
    int64_t firstAllocatingFrame = -1;
    double firstAllocatingTime = 0.0;
    bool rolled = false;  // the final roll was reached (races and bonus levels have none)
    AllocationCounter::StartRecording();
    BulletHeap::onHeapAllocation = [](size_t size) { AllocationCounter::RecordHere(size); };
    const long long bulletBefore = BulletHeap::HeapAllocations();
    int frames = 0;
    for (; frames < kMaxFrames && runner && runner->isPlaying; ++frames) {
        if (GameManager::agent != nullptr && GameManager::agent->isGameOver) break;
        const long long before = Allocations();
        const bool wasRolling = runner->isFinish;
        AllocationCounter::Checkpoint();
        step();
        const bool ended = !runner || !runner->isPlaying || (GameManager::agent != nullptr && GameManager::agent->isGameOver);
        const bool rollStarted = !wasRolling && runner && runner->isFinish;
        if (ended || rollStarted) AllocationCounter::Rewind();
        const long long made = ended || rollStarted ? 0 : Allocations() - before;
        if (made > 0 && firstAllocatingFrame < 0) {
            firstAllocatingFrame = frame;
            firstAllocatingTime = Time::timeAsDouble();
        }
        allocations += made;
        rolled = rolled || (runner && runner->isFinish);
    }
    AllocationCounter::StopRecording();
    BulletHeap::onHeapAllocation = nullptr;
    Input::FeedPointer(false, Vector2());
    EXPECT_GT(frames, 300) << "the run lasted past its warm-up";
    EXPECT_LT(frames, kMaxFrames) << "the run ended";
    EXPECT_EQ(allocations, 0) << "level " << c.level << " group " << c.group << ": first at frame " << firstAllocatingFrame
                              << " (" << firstAllocatingTime << " s of game time); " << frames << " frames measured, "
                              << BulletHeap::HeapAllocations() - bulletBefore << " of Bullet's heap (ending frames too)\n"
                              << AllocationCounter::Recorded();
    RecordProperty("final_roll", rolled ? "yes" : "no");
    game.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelAllocationTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return "Level" + std::to_string(info.param.level) + info.param.group;
});

}  // namespace
