// Game code reads and rewrites its counters every frame; on a key that already exists that must not
// allocate. Allocations are counted by the test support's counting allocator.
#include <gtest/gtest.h>
#include "support/AllocationCounter.h"
#include <cstdlib>
#include <new>
#include <string>
#include "TempFolder.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

void PlayFrames(IStore& store, long& allocated) {
    // Longer than the small-string buffer, so a copy of the key would show up.
    const std::string coins = "Progress.Run.CoinsCollected.Total";
    const std::string flag = "Progress.Run.ReachedTheBridge.Flag";
    store.SetInt(coins, 0);
    store.SetInt(flag, 0);
    ASSERT_TRUE(store.Save());

    const long before = AllocationCounter::Count();
    for (int frame = 0; frame < 120; ++frame) {
        store.SetInt(coins, store.GetInt(coins) + 1);
        store.SetInt(flag, frame % 2);
        if (!store.HasKey(flag)) ADD_FAILURE();
    }
    allocated = AllocationCounter::Count() - before;
    EXPECT_EQ(store.GetInt(coins), 120);
}

TEST(PerFrameAllocationTest, ReadingAndRewritingExistingKeysAllocatesNothing) {
    long allocated = -1;
    MemoryStore memory;
    PlayFrames(memory, allocated);
    EXPECT_EQ(allocated, 0) << "MemoryStore";

    TempFolder folder;
    SqliteStore sqlite;
    ASSERT_TRUE(sqlite.Open(folder / "prefs.db"));
    PlayFrames(sqlite, allocated);
    EXPECT_EQ(allocated, 0) << "SqliteStore";
}

}  // namespace
