// Every way out of the game ends with status 0, whatever state it was in: the real program is started
// in a child process, as a player's shell starts it.
#include "SkeinProcess.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"

namespace {

std::vector<std::string> Headless(const TempFolder& data, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string(), "--config", SkeinProcess::ConfigDir()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Boots to the main menu with this saved level and quits.
class BootAndQuitTest : public testing::TestWithParam<int> {};

TEST_P(BootAndQuitTest, ExitsWithStatusZero) {
    TempFolder data;
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(data / "progress.db")) << store.lastError();
        store.SetInt("LEVEL", GetParam());
    }
    const SkeinProcess::Ended run = SkeinProcess::Run(Headless(data));
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_NE(run.out.find("main menu reached"), std::string::npos) << run.Describe();
}

// Saved levels past the last level file wrap round to earlier ones, so every kind of level is booted.
INSTANTIATE_TEST_SUITE_P(SavedLevels, BootAndQuitTest, testing::Values(0, 1, 4, 7, 12, 21, 29, 30, 44, 59));

// The autopilot plays one level to its end and the program quits.
class PlayAndQuitTest : public testing::TestWithParam<int> {};

TEST_P(PlayAndQuitTest, ExitsWithStatusZero) {
    TempFolder data;
    const SkeinProcess::Ended run = SkeinProcess::Run(Headless(data, {"--level", std::to_string(GetParam()), "--bot"}));
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_NE(run.out.find("level " + std::to_string(GetParam()) + ":"), std::string::npos) << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayAndQuitTest, testing::Values(1, 2, 5, 13, 30));

}  // namespace
