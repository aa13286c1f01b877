#include <gtest/gtest.h>
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

TEST(PlayerPrefsTest, WorksWithoutAStoreAndForwardsToTheOneInUse) {
    PlayerPrefs::SetInt("PlayerPrefsTest.Early", 4);  // before the app has opened a store
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsTest.Early"), 4);
    EXPECT_TRUE(PlayerPrefs::Save());

    MemoryStore store;
    PlayerPrefs::Use(&store);
    EXPECT_EQ(&PlayerPrefs::Store(), &store);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerPrefsTest.Early"));
    PlayerPrefs::SetInt("Coins", 12);
    PlayerPrefs::SetString("Skin", "green");
    EXPECT_EQ(store.GetInt("Coins"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("Skin"), "green");
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "fallback"), "fallback");
    EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));

    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsTest.Early"), 4);
}

}  // namespace
