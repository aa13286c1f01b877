/*
 * Drives the static PlayerPrefs front end over a MemoryStore. The first test shows calls landing
 * in a built-in fallback until Use() installs a store, and again after Use(nullptr). The fixture
 * tests add integer rules: writes through PlayerPrefs are clamped as they happen, while values
 * already in the store are corrected by MendStoredValues(), which returns one message per
 * correction. The installed store and the rules are shared by the whole process, so each test has
 * to remove what it installs.
 */
#include <gtest/gtest.h>
#include <climits>
#include <variant>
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
    // Installing a store does not carry over values written earlier; they stay in the fallback,
    // which line by line below keeps its own content.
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

// Each rule gives key, lowest value, highest value, and the value used when the key holds text.
// Sound holding text therefore becomes 1, not 0.
constexpr IntKeyRule kRules[] = {{"Level", 0, 1000, 0}, {"Sound", 0, 1, 1}, {"Coins", 0, INT_MAX, 0}};

// Installs the rules and a fresh store for one test, and takes them away after it.
class PlayerPrefsRulesTest : public testing::Test {
protected:
    MemoryStore store;
    void SetUp() override {
        PlayerPrefs::Use(&store);
        PlayerPrefs::SetIntRules(kRules);
    }
    void TearDown() override {
        // Both must be undone here: the store is a fixture member and dies after TearDown, which
        // would leave PlayerPrefs with a dangling pointer.
        PlayerPrefs::SetIntRules({});
        PlayerPrefs::Use(nullptr);
    }
};

TEST_F(PlayerPrefsRulesTest, WritesAreClampedIntoTheKeysRange) {
    PlayerPrefs::SetInt("Level", INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1000);
    PlayerPrefs::SetInt("Level", -4);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
    PlayerPrefs::SetInt("Sound", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 0);
    // A key with no rule passes through unchanged, negative or not.
    PlayerPrefs::SetInt("Unruled", -4);
    EXPECT_EQ(PlayerPrefs::GetInt("Unruled"), -4);
}

// What a store brought from disk: hostile or stale values are mended once and said once.
TEST_F(PlayerPrefsRulesTest, MendingFixesStoredValuesAndSaysSoOnce) {
    struct Case {
        const char* key;
        std::variant<int, std::string> stored;
        int reads;
        const char* said;  // nullptr: nothing to mend
    };
    const Case cases[] = {
        {"Level", INT_MAX, 1000, "saved Level is 2147483647, outside 0 to 1000; using 1000"},
        {"Level", -1, 0, "saved Level is -1, outside 0 to 1000; using 0"},
        {"Level", std::string("12"), 0, "saved Level holds the text '12' where a whole number belongs; using 0"},
        {"Sound", 7, 1, "saved Sound is 7, outside 0 to 1; using 1"},
        {"Sound", std::string("on\n"), 1, "saved Sound holds the text 'on ' where a whole number belongs; using 1"},
        {"Coins", INT_MAX, INT_MAX, nullptr},
        {"Level", 1000, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Leaves the case's key as the only one, so the single expected message also shows that
        // absent ruled keys are not reported.
        store.DeleteAll();
        if (const int* n = std::get_if<int>(&c.stored)) {
            // Written straight to the store, because PlayerPrefs::SetInt would clamp the value
            // before there was anything to mend.
            store.SetInt(c.key, *n);
        } else {
            store.SetString(c.key, std::get<std::string>(c.stored));
        }
        const std::vector<std::string> said = PlayerPrefs::MendStoredValues();
        // The default -99 lies outside every rule's range, so a key that was dropped instead of
        // mended would show.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -99), c.reads);
        if (c.said == nullptr) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], c.said);
        }
        EXPECT_TRUE(PlayerPrefs::MendStoredValues().empty());
    }
}

}  // namespace
