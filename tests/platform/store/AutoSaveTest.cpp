// The store is committed as the game goes: a change never waits longer than the interval, the clock
// commits at most once per interval, and a moment the game marks commits at the end of its frame.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/store/AutoSave.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// Counts the saves that had something to write.
class CountingStore final : public IStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override { return _memory.GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int value) override {
        _memory.SetInt(key, value);
        _changed = true;
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return _memory.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        _memory.SetString(key, value);
        _changed = true;
    }
    bool Save() override {
        if (_changed) ++writes;
        _changed = false;
        return _memory.Save();
    }
    bool HasKey(const std::string& key) const override { return _memory.HasKey(key); }
    void DeleteAll() override { _memory.DeleteAll(); }

    int writes = 0;

private:
    MemoryStore _memory;
    bool _changed = false;
};

class AutoSaveTest : public testing::Test {
protected:
    CountingStore store;
    void SetUp() override {
        PlayerPrefs::Use(&store);
        AutoSave::Reset();
        AutoSave::SetInterval(1.0);
    }
    void TearDown() override {
        AutoSave::Reset();
        AutoSave::SetInterval(1.0);
        PlayerPrefs::Use(nullptr);
    }
};

// Ten seconds of frames that each collect a gem: about ten commits, never more than a second apart.
TEST_F(AutoSaveTest, AChangeWaitsAtMostOneIntervalAndTheClockCommitsOncePerInterval) {
    constexpr double kFrame = 1.0 / 60.0;
    double lastWrite = 0.0, longestWait = 0.0;
    for (int frame = 1; frame <= 600; ++frame) {
        const double now = frame * kFrame;
        PlayerPrefs::SetInt("GEMS", frame);
        const int before = store.writes;
        AutoSave::EndOfFrame(now);
        if (store.writes > before) {
            longestWait = std::max(longestWait, now - lastWrite);
            lastWrite = now;
        }
    }
    EXPECT_LE(longestWait, 1.0 + kFrame);
    EXPECT_GE(store.writes, 9);
    EXPECT_LE(store.writes, 10);
}

TEST_F(AutoSaveTest, CommitSoonCommitsAtTheEndOfThisFrameWhateverTheClock) {
    AutoSave::EndOfFrame(5.0);
    PlayerPrefs::SetInt("LEVEL", 4);
    AutoSave::EndOfFrame(5.1);
    EXPECT_EQ(store.writes, 0) << "the clock waits a whole interval";
    AutoSave::CommitSoon();
    AutoSave::EndOfFrame(5.2);
    EXPECT_EQ(store.writes, 1);
    PlayerPrefs::SetInt("LEVEL", 5);
    AutoSave::EndOfFrame(5.3);
    EXPECT_EQ(store.writes, 1) << "a commit restarts the interval";
}

TEST_F(AutoSaveTest, IntervalsBelowZeroOrNotANumberCommitEveryFrame) {
    for (const double interval : {0.0, -1.0, std::nan("")}) {
        AutoSave::SetInterval(interval);
        EXPECT_EQ(AutoSave::interval(), 0.0);
    }
    PlayerPrefs::SetInt("LEVEL", 1);
    AutoSave::EndOfFrame(0.01);
    EXPECT_EQ(store.writes, 1);
}

}  // namespace
