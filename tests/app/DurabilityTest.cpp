// A phone ends a game without warning, and a shell stops it with a signal. The real program runs in a
// child process that is stopped right after a win; the next launch must find the won level on disk.
#include "SkeinProcess.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"
#include <signal.h>

namespace {

// The bot plays levels 1 to 3 in a row; each "won" line comes after the win and its end screen, well
// before any clean shutdown.
std::vector<std::string> PlayInARow(const TempFolder& data) {
    return {"--headless", "--data-dir", data.path().string(), "--config", SkeinProcess::ConfigDir(), "--levels", "1-3"};
}

int SavedInt(const TempFolder& data, const char* key) {
    SqliteStore store;
    EXPECT_TRUE(store.Open(data / "progress.db")) << store.lastError();
    EXPECT_EQ(store.TakeNotice(), std::nullopt) << "a kill must never leave a damaged file";
    return store.GetInt(key, -1);
}

TEST(DurabilityTest, AWonLevelSurvivesSigkill) {
    TempFolder data;
    SkeinProcess game(PlayInARow(data));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLine("level 1 try 1: won"));
    game.Signal(SIGKILL);
    const SkeinProcess::Ended run = game.Wait();
    ASSERT_EQ(run.signal, SIGKILL) << run.Describe();
    EXPECT_GE(SavedInt(data, "LEVEL"), 1) << run.Describe();
}

// Each stop signal ends the game cleanly: status 0, everything committed, including the gems that were
// collected after the win's own commit.
class StopSignalTest : public testing::TestWithParam<int> {};

TEST_P(StopSignalTest, CommitsAndExitsWithStatusZero) {
    TempFolder data;
    SkeinProcess game(PlayInARow(data));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLine("level 1 try 1: won"));
    game.Signal(GetParam());
    const SkeinProcess::Ended run = game.Wait();
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_NE(run.err.find("received; progress saved, stopping"), std::string::npos) << run.Describe();
    EXPECT_GE(SavedInt(data, "LEVEL"), 1);
    EXPECT_GT(SavedInt(data, "GEMS"), 0) << "the level's gem reward was collected before the signal";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
