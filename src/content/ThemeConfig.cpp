#include "ThemeConfig.h"
#include "StartupConfig.h"
#include "platform/render/Material.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using json = nlohmann::json;

Color ReadColor(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) throw ConfigError(where + ": '" + key + "' must be a colour like \"#6fa8e8\"");
    bool ok = false;
    const Color c = ThemeConfig::ParseHex(j[key].get<std::string>(), ok);
    if (!ok) throw ConfigError(where + ": '" + key + "' must be a colour like \"#6fa8e8\", not \"" + j[key].get<std::string>() + "\"");
    return c;
}

ThemeManager::Theme ReadTheme(const json& j, const std::string& where) {
    if (!j.is_object()) throw ConfigError(where + " must be an object");
    ThemeManager::Theme t;
    t.themeName = j.value("name", std::string());
    auto sky = Material::Create(t.themeName + " Sky", ShaderKind::Sky);
    sky->SetColor("_TopColor", ReadColor(j, "skyTop", where));
    sky->SetColor("_HorizonColor", ReadColor(j, "skyHorizon", where));
    sky->SetColor("_BottomColor", ReadColor(j, "skyBottom", where));
    t.skyboxMaterial = sky;
    t.fogColor = ReadColor(j, "fog", where);
    return t;
}
}  // namespace

Color ThemeConfig::ParseHex(const std::string& hex, bool& ok) {
    ok = false;
    if (hex.size() != 7 || hex[0] != '#') return {};
    unsigned value = 0;
    for (size_t i = 1; i < hex.size(); ++i) {
        const char c = hex[i];
        value <<= 4;
        if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
        else return {};
    }
    ok = true;
    return Color::FromBytes(static_cast<int>((value >> 16) & 255), static_cast<int>((value >> 8) & 255), static_cast<int>(value & 255));
}

ThemeConfig ThemeConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON: " + e.what());
    }
    ThemeConfig c;
    if (!j.contains("themes") || !j["themes"].is_array() || j["themes"].empty()) {
        throw ConfigError(sourceName + ": 'themes' must be a list of at least one theme");
    }
    for (size_t i = 0; i < j["themes"].size(); ++i) {
        c.themes.push_back(ReadTheme(j["themes"][i], sourceName + ": themes[" + std::to_string(i) + "]"));
    }
    if (!j.contains("bonus")) throw ConfigError(sourceName + ": 'bonus' (the bonus-level theme) is missing");
    if (!j.contains("race")) throw ConfigError(sourceName + ": 'race' (the race-level theme) is missing");
    c.bonus = ReadTheme(j["bonus"], sourceName + ": bonus");
    c.race = ReadTheme(j["race"], sourceName + ": race");
    if (j.contains("yarnColors")) {
        const json& y = j["yarnColors"];
        if (!y.is_array() || y.size() != 3) throw ConfigError(sourceName + ": 'yarnColors' must list Blue, Red and Green");
        for (size_t i = 0; i < 3; ++i) {
            bool ok = false;
            c.yarnColors[i] = y[i].is_string() ? ParseHex(y[i].get<std::string>(), ok) : Color();
            if (!ok) throw ConfigError(sourceName + ": 'yarnColors'[" + std::to_string(i) + "] must be a colour like \"#2f6fe0\"");
        }
    }
    return c;
}

ThemeConfig ThemeConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const auto file = folder / "themes.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}
