// Game code reads and rewrites its counters every frame; on a key that already exists that must not
// allocate. This file counts every operator new in the test program.
#include <gtest/gtest.h>
#include <cstdlib>
#include <new>
#include <string>
#include "TempFolder.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {
thread_local long allocations = 0;
}  // namespace

// GCC takes free() inside a replaced operator delete for a mismatch with new; here malloc() pairs with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

void PlayFrames(IStore& store, long& allocated) {
    // Longer than the small-string buffer, so a copy of the key would show up.
    const std::string coins = "Progress.Run.CoinsCollected.Total";
    const std::string flag = "Progress.Run.ReachedTheBridge.Flag";
    store.SetInt(coins, 0);
    store.SetInt(flag, 0);
    ASSERT_TRUE(store.Save());

    const long before = allocations;
    for (int frame = 0; frame < 120; ++frame) {
        store.SetInt(coins, store.GetInt(coins) + 1);
        store.SetInt(flag, frame % 2);
        if (!store.HasKey(flag)) ADD_FAILURE();
    }
    allocated = allocations - before;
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
