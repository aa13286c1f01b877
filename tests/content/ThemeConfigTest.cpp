/*
 * Checks the theme settings loader from both sides: the committed config folder must yield four
 * ordinary themes with real sky materials, and one malformed colour in a JSON text must raise a
 * ConfigError that names its place.
 */
#include "content/StartupConfig.h"
#include "content/ThemeConfig.h"
#include "platform/render/Material.h"
#include <filesystem>
#include <gtest/gtest.h>

TEST(ThemeConfig, TheCommittedThemesLoadWithTheirSkiesAndFog) {
    const ThemeConfig c = ThemeConfig::LoadFromFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config");
    ASSERT_EQ(c.themes.size(), 4u);
    // Both asserts guard the next line, which indexes the list and dereferences the material.
    ASSERT_NE(c.themes[0].skyboxMaterial, nullptr);
    EXPECT_TRUE(c.themes[0].skyboxMaterial->HasProperty("_TopColor"));
    EXPECT_NE(c.bonus.fogColor, c.race.fogColor);
}

TEST(ThemeConfig, ABadColourNamesFileAndField) {
    const std::string sky = R"("skyTop": "#000000", "skyHorizon": "#000000", "skyBottom": "#000000", "fog": "#000000")";
    // Only the first skyTop is wrong, with five digits after the '#'; the other colours are valid,
    // so the message can only be about themes[0].
    const std::string text = R"({"themes": [{"skyTop": "#12345", "skyHorizon": "#000000", "skyBottom": "#000000", "fog": "#000000"}],
                                 "bonus": {)" + sky + R"(}, "race": {)" + sky + "}}";
    try {
        ThemeConfig::FromJsonText(text, "config/themes.json");
        FAIL() << "accepted a five-digit colour";
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "config/themes.json: themes[0]: 'skyTop' must be a colour: \"#rrggbb\", \"#rrggbbaa\", or "
                               "[r, g, b] / [r, g, b, a] with channels from 0 to 1");
    }
}
