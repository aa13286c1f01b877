// Every way out of the game ends with status 0, whatever state it was in: the real program is started
// in a child process, as a player's shell starts it.
#include "SkeinProcess.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"
#include <climits>
#include <variant>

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

// Values no game writes, as a damaged or edited file holds them: the game says once what it mended
// and plays on.
TEST(SavedValuesTest, HostileSavedValuesAreMendedOnceAndTheGameQuitsCleanly) {
    struct Case {
        const char* key;
        std::variant<int, std::string> stored;
        const char* said;
    };
    const Case cases[] = {
        {"LEVEL", INT_MAX, "saved LEVEL is 2147483647"},
        {"LEVEL", -5, "saved LEVEL is -5"},
        {"LEVEL", std::string("7"), "saved LEVEL holds the text '7'"},
        {"GEMS", -100, "saved GEMS is -100"},
        {"KEYS_COUNT", 1 << 30, "saved KEYS_COUNT is 1073741824"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TempFolder data;
        {
            SqliteStore store;
            ASSERT_TRUE(store.Open(data / "progress.db")) << store.lastError();
            if (const int* n = std::get_if<int>(&c.stored)) {
                store.SetInt(c.key, *n);
            } else {
                store.SetString(c.key, std::get<std::string>(c.stored));
            }
        }
        const SkeinProcess::Ended first = SkeinProcess::Run(Headless(data));
        EXPECT_TRUE(first.exited && first.status == 0) << first.Describe();
        EXPECT_NE(first.err.find(c.said), std::string::npos) << first.Describe();
        const SkeinProcess::Ended second = SkeinProcess::Run(Headless(data));
        EXPECT_TRUE(second.exited && second.status == 0) << second.Describe();
        EXPECT_EQ(second.err.find("saved "), std::string::npos) << "said once\n" << second.Describe();
    }
}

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
