#pragma once
#include "flow/ThemeManager.h"
#include "platform/math/Color.h"
#include <array>
#include <filesystem>
#include <string>
#include <vector>

// The level themes and yarn colours of assets/config/themes.json.
struct ThemeConfig {
    std::vector<ThemeManager::Theme> themes;
    ThemeManager::Theme bonus;
    ThemeManager::Theme race;
    std::array<Color, 3> yarnColors{Color::blue(), Color::red(), Color::green()};

    // Throws ConfigError naming the file and field.
    static ThemeConfig FromJsonText(const std::string& text, const std::string& sourceName = "themes.json");
    static ThemeConfig LoadFromFolder(const std::filesystem::path& folder);
};
