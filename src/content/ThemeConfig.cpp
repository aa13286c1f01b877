/*
 * Reads themes.json into the level themes, the bonus and race themes and the three yarn colours.
 * FromJsonText walks the top-level fields in whatever order they come and hands each theme object
 * to ReadTheme, which also builds that theme's sky material. What must be present is tested after
 * each loop, once the fields have been seen.
 */
#include "ThemeConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include "platform/render/Material.h"
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

ThemeManager::Theme ReadTheme(const json& j, const std::string& file, const std::string& element) {
    const ConfigSection s(j, file, element);
    ThemeManager::Theme t;
    Color sky[3];
    // A Color can't show whether it was read or is still its default, so each colour's arrival is
    // noted here, in the order of kColors.
    bool seen[4] = {};
    constexpr const char* kColors[4] = {"skyTop", "skyHorizon", "skyBottom", "fog"};
    for (const auto& [key, value] : s.Fields()) {
        if (key == "name") {
            t.themeName = s.Text(key, *value);
            continue;
        }
        int slot = -1;
        for (int i = 0; i < 4; ++i) {
            if (key == kColors[i]) slot = i;
        }
        // This relies on Unknown throwing: slot is still -1 here and would index outside seen
        // below.
        if (slot < 0) s.Unknown(key, "name, skyTop, skyHorizon, skyBottom, fog");
        const Color c = s.Tint(key, *value);
        if (slot < 3) sky[slot] = c;
        else t.fogColor = c;
        seen[slot] = true;
    }
    for (int i = 0; i < 4; ++i) {
        if (!seen[i]) s.Fail(kColors[i], "is missing: a theme needs skyTop, skyHorizon, skyBottom and fog colours");
    }
    // Built after the loop because the name may come after the colours. The name is not required;
    // without one the material takes its name from the theme's default.
    auto material = Material::Create(t.themeName + " Sky", ShaderKind::Sky);
    material->SetColor("_TopColor", sky[0]);
    material->SetColor("_HorizonColor", sky[1]);
    material->SetColor("_BottomColor", sky[2]);
    t.skyboxMaterial = material;
    return t;
}
}  // namespace

ThemeConfig ThemeConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    ThemeConfig c;
    bool hasBonus = false, hasRace = false;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "themes") {
            if (!value->is_array() || value->empty()) s.Fail(key, "must be a list of at least one theme");
            for (size_t i = 0; i < value->size(); ++i) {
                // The index goes into the element name, so an error in the third theme points at
                // "themes[2]".
                c.themes.push_back(ReadTheme((*value)[i], sourceName, "themes[" + std::to_string(i) + "]"));
            }
        } else if (key == "bonus") {
            c.bonus = ReadTheme(*value, sourceName, key);
            hasBonus = true;
        } else if (key == "race") {
            c.race = ReadTheme(*value, sourceName, key);
            hasRace = true;
        } else if (key == "yarnColors") {
            if (!value->is_array() || value->size() != 3) s.Fail(key, "must list three colours: Blue, Red and Green");
            for (size_t i = 0; i < 3; ++i) c.yarnColors[i] = s.Tint(key + "[" + std::to_string(i) + "]", (*value)[i]);
        } else {
            s.Unknown(key, "themes, bonus, race, yarnColors");
        }
    }
    // An empty list has already failed in the loop, so this catches a file without the field.
    if (c.themes.empty()) s.Fail("themes", "is missing: a list of at least one theme");
    if (!hasBonus) s.Fail("bonus", "is missing: the bonus levels' theme");
    if (!hasRace) s.Fail("race", "is missing: the race levels' theme");
    return c;
}

ThemeConfig ThemeConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const auto file = folder / "themes.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
