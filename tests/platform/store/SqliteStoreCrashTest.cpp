// The game can be killed at any moment (the phone reclaims it, the player swipes it away). A child
// process plays the game's part and dies by SIGKILL; the parent then starts the way the next launch does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <random>
#include <thread>
#include "RawDatabase.h"
#include "TempFolder.h"
#include "platform/store/SqliteStore.h"

namespace {

// Runs body in a child process that must end by SIGKILL: by its own hand, or by the parent's after
// killAfter. A child whose store fails exits with 2 instead, which fails the test.
template <class Body>
void RunChildUntilKilled(Body body, std::chrono::milliseconds killAfter = std::chrono::milliseconds(-1)) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        body();
        _exit(3);  // body returned without being killed
    }
    if (killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

TEST(SqliteStoreCrashTest, ASavedWriteSurvivesSigkillAndAnUnsavedOneIsGone) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    RunChildUntilKilled([&] {
        SqliteStore store;
        if (!store.Open(file)) _exit(2);
        store.SetInt("BestScore", 1200);
        store.SetString("Skin", "gold");
        if (!store.Save()) _exit(2);
        store.SetInt("BestScore", 1500);
        store.SetInt("Coins", 40);
        raise(SIGKILL);
    });

    EXPECT_EQ(RawDatabase(file).IntegrityCheck(), "ok");
    SqliteStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
    EXPECT_EQ(store.GetInt("BestScore"), 1200);
    EXPECT_EQ(store.GetString("Skin"), "gold");
    EXPECT_FALSE(store.HasKey("Coins"));
}

// Each save sets 50 keys to the same round number. With one transaction per save, a kill at any moment
// leaves all 50 equal; one statement per key would leave a mix most of the time.
TEST(SqliteStoreCrashTest, AKillDuringSavesLeavesOnlyWholeSaves) {
    constexpr int keyCount = 50;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMs(5, 40);
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        TempFolder folder;
        const auto file = folder / "prefs.db";
        RunChildUntilKilled(
            [&] {
                SqliteStore store;
                if (!store.Open(file)) _exit(2);
                for (int round = 1;; ++round) {
                    for (int k = 0; k < keyCount; ++k) store.SetInt("Key" + std::to_string(k), round);
                    if (!store.Save()) _exit(2);
                }
            },
            std::chrono::milliseconds(delayMs(random)));

        EXPECT_EQ(RawDatabase(file).IntegrityCheck(), "ok");
        SqliteStore store;
        ASSERT_TRUE(store.Open(file)) << store.lastError();
        const int round = store.GetInt("Key0", 0);
        for (int k = 1; k < keyCount; ++k) ASSERT_EQ(store.GetInt("Key" + std::to_string(k), 0), round) << "key " << k;
    }
}

}  // namespace
