/*
 * Checks, with plain tables and no scene, how a saved level number picks a level template, a level
 * kind and a theme index, including lists that are short or empty.
 */
#include "flow/LevelChoice.h"
#include "flow/ThemeManager.h"
#include <gtest/gtest.h>

TEST(LevelChoice, SavedLevelChoosesTemplateAndKind) {
    using K = LevelChoice::Kind;
    struct Case {
        int level;
        bool challenge;
        int raceSteps, ordinary, races;
        K kind;
        int index;
        bool fromRace, race;
    };
    // Levels ending in 4 are bonus levels and those ending in 9 are races. Past the end of a list
    // of 30 the last ten repeat: 30 gives 20, and 41 gives 20 + 1 = 21. With only 8 templates the
    // whole list repeats, so 12 gives 12 - 8 = 4. An empty list gives -1.
    const Case cases[] = {
        {0, false, 0, 30, 5, K::Ordinary, 0, false, false},
        {4, false, 0, 30, 5, K::Bonus, 4, false, false},
        {9, false, 0, 30, 5, K::Race, 9, false, true},
        {14, false, 0, 30, 5, K::Bonus, 14, false, false},
        {19, false, 0, 30, 5, K::Race, 19, false, true},
        {30, false, 0, 30, 5, K::Ordinary, 20, false, false},
        {41, false, 0, 30, 5, K::Ordinary, 21, false, false},
        {7, true, 2, 30, 5, K::Race, 2, true, true},   // the challenge ignores "LEVEL"
        {7, true, 5, 30, 5, K::Race, 4, true, true},   // finished challenge: the last stage again
        {12, false, 0, 8, 5, K::Ordinary, 4, false, false},  // a short list repeats whole, no division by zero
        {3, false, 0, 0, 5, K::Ordinary, -1, false, false},
    };
    for (const Case& c : cases) {
        const LevelChoice got = LevelChoice::For(c.level, c.challenge, c.raceSteps, c.ordinary, c.races);
        EXPECT_EQ(got.kind, c.kind) << "LEVEL " << c.level;
        EXPECT_EQ(got.templateIndex, c.index) << "LEVEL " << c.level;
        EXPECT_EQ(got.fromRaceLevels, c.fromRace) << "LEVEL " << c.level;
        EXPECT_EQ(got.initiateRace, c.race) << "LEVEL " << c.level;
    }
}

TEST(ThemeManager, OrdinaryThemeChangesEveryFiveLevelsAndWraps) {
    struct Case {
        int level, themes, expected;
    };
    // The index is level / 5, wrapped by the number of themes: 8 / 5 = 1, and 20 / 5 = 4 wraps to
    // 0 with four themes. No themes gives -1.
    for (Case c : {Case{0, 4, 0}, Case{3, 4, 0}, Case{5, 4, 1}, Case{8, 4, 1}, Case{10, 4, 2}, Case{20, 4, 0}, Case{3, 0, -1}}) {
        EXPECT_EQ(ThemeManager::ThemeIndexFor(c.level, c.themes), c.expected) << "level " << c.level;
    }
}
