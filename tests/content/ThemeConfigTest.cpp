#include "content/StartupConfig.h"
#include "content/ThemeConfig.h"
#include "platform/render/Material.h"
#include <filesystem>
#include <gtest/gtest.h>

TEST(ThemeConfig, TheCommittedThemesLoadWithTheirSkiesAndFog) {
    const ThemeConfig c = ThemeConfig::LoadFromFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config");
    ASSERT_EQ(c.themes.size(), 4u);
    ASSERT_NE(c.themes[0].skyboxMaterial, nullptr);
    EXPECT_TRUE(c.themes[0].skyboxMaterial->HasProperty("_TopColor"));
    EXPECT_NE(c.bonus.fogColor, c.race.fogColor);
}

TEST(ThemeConfig, ABadColourNamesFileAndField) {
    const std::string text = R"({"themes": [{"skyTop": "#12345", "skyHorizon": "#000000", "skyBottom": "#000000", "fog": "#000000"}],
                                 "bonus": {}, "race": {}})";
    try {
        ThemeConfig::FromJsonText(text, "config/themes.json");
        FAIL() << "accepted a five-digit colour";
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "config/themes.json: themes[0]: 'skyTop' must be a colour like \"#6fa8e8\", not \"#12345\"");
    }
}
