// Every committed level, played by the bot as `skein --headless --bot` plays it, the second time the
// process plays it (as a player retrying it): once the run has warmed up, no frame may allocate,
// through the whole run and its final roll, until the runner stops playing. Two frames of change are
// not counted: the one that starts the final roll (the body becomes a ball: its volumes go, its torn
// parts are gathered once) and the one that ends the run (the win or the loss: its screens, saves
// and event lines). The player has played before, so the saved keys the run writes exist already.
// Counted: every operator new of the program and every block Bullet's recycling heap takes from the
// system heap. A failure names the frame and the call stacks of its first allocations.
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
#include "support/HeadlessGame.h"
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Two seconds of the run: the first swing of every kind of part, lists and pools at their size.
constexpr float kFrameTime = 1.0f / 60.0f;  // the headless frame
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

// Every level in both groups. Group B boards the bike: bonus levels start on it, grown runners board
// it on the others.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int level : CommittedLevels()) {
        for (const char* group : {"A", "B"}) cases.push_back({level, group});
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

void Play(const Case& c, const fs::path& dataDir, bool measure);

// The level is played twice in one process, as a player who retries it: the first play brings the
// process's recycling pools (routine frames, Bullet's blocks, bodies) to what the level needs; the
// second is measured.
void PlayAndCount(const Case& c, const fs::path& dataDir) {
    Play(c, dataDir, false);
    if (::testing::Test::HasFatalFailure()) return;
    fs::remove_all(dataDir);
    PhysicsWorld::Get().Reset();
    Play(c, dataDir, true);
}

TEST_P(LevelAllocationTest, TheRunAndItsFinalRollAllocateNothing) { PlayAndCount(GetParam(), dataDir); }

void Play(const Case& c, const fs::path& dataDir, bool measure) {
    Options o = HeadlessOptions(dataDir);
    o.group = std::string(c.group);
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    PlayerPrefs::SetInt(SaveKeys::LEVEL, c.level - 1);
    PlayerPrefs::SetInt(SaveKeys::GEMS, 0);
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, 0);
    ASSERT_TRUE(StartToMainMenu(game));

    Bot bot;
    int64_t frame = 0;
    const auto step = [&] {
        bot.Feed(frame++);
        game.Frame(kFrameTime);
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
    if (measure) AllocationCounter::StartRecording();
    if (measure) BulletHeap::onHeapAllocation = [](size_t size) { AllocationCounter::RecordHere(size); };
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
    if (!measure) {
        game.Shutdown();
        return;
    }
    EXPECT_GT(frames, 60) << "the run went on past its warm-up";
    EXPECT_LT(frames, kMaxFrames) << "the run ended";
    EXPECT_EQ(allocations, 0) << "level " << c.level << " group " << c.group << ": first at frame " << firstAllocatingFrame
                              << " (" << firstAllocatingTime << " s of game time); " << frames << " frames measured, "
                              << BulletHeap::HeapAllocations() - bulletBefore << " of Bullet's heap (ending frames too)\n"
                              << AllocationCounter::Recorded();
    ::testing::Test::RecordProperty("final_roll", rolled ? "yes" : "no");
    game.Shutdown();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return "Level" + std::to_string(info.param.level) + info.param.group;
}
INSTANTIATE_TEST_SUITE_P(Levels, LevelAllocationTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
