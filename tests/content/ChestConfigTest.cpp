/*
 * Checks that the shipped chest settings equal a default-built ChestRewards, then feeds the reader
 * small hand-written texts and checks that each refusal names the field and its limit. Folder
 * loading and text parsing are separate entry points, and the bad texts use the second so that
 * they need no files.
 */
#include "content/ChestConfig.h"
#include "content/StartupConfig.h"
#include <gtest/gtest.h>

namespace {

// The shipped file is what a bare ChestRewards{} holds, so scenes built without the file (tests, tools)
// have the same room as the game.
TEST(ChestConfig, TheShippedFileMatchesTheDefaults) {
    const ChestRewards file = ChestConfig::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
    const ChestRewards defaults;
    // Compared field by field, so a setting added to ChestRewards needs its own line here to be
    // covered.
    EXPECT_EQ(file.keyCount, defaults.keyCount);
    EXPECT_EQ(file.gems, defaults.gems);
    EXPECT_EQ(file.bestRewardSkins, defaults.bestRewardSkins);
    EXPECT_EQ(file.allSkinsOwnedGems, defaults.allSkinsOwnedGems);
}

TEST(ChestConfig, ProblemsNameTheField) {
    struct Case {
        const char* json;
        const char* says;
    };
    // The bad gem is the last of the eight, which shows that the whole list is checked. 1e12 is
    // beyond a 32-bit int, so the range has to be tested before the number is narrowed. The text
    // with 'gem' also lacks other settings, yet the message must still name the unknown key.
    const Case cases[] = {
        {R"({"keyCount": 3, "gems": [1, 2, 3], "bestRewardSkins": [1], "allSkinsOwnedGems": 300})", "'gems' must be a list of 8"},
        {R"({"keyCount": 0, "gems": [1, 2, 3, 4, 5, 6, 7, 8], "bestRewardSkins": [1], "allSkinsOwnedGems": 300})", "'keyCount' must be between 1 and 9"},
        {R"({"keyCount": 3, "gems": [1, 2, 3, 4, 5, 6, 7, -8], "bestRewardSkins": [1], "allSkinsOwnedGems": 300})", "'gems[7]' must be between 1"},
        {R"({"keyCount": 3, "gems": [1, 2, 3, 4, 5, 6, 7, 8], "bestRewardSkins": [1.5], "allSkinsOwnedGems": 300})", "'bestRewardSkins[0]' must be a whole number"},
        {R"({"keyCount": 3, "gems": [1, 2, 3, 4, 5, 6, 7, 8], "bestRewardSkins": [1], "allSkinsOwnedGems": 1e12})", "'allSkinsOwnedGems' must be between 1 and 100000"},
        {R"({"keyCount": 3, "gems": [1, 2, 3, 4, 5, 6, 7, 8], "bestRewardSkins": [1]})", "needs all of"},
        {R"({"keyCount": 3, "gem": [1]})", "'gem' is not a setting here"},
        {R"([1, 2])", "must be an object"},
    };
    for (const Case& c : cases) {
        try {
            ChestConfig::FromJsonText(c.json, "chest.json");
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
