/*
 * Reads the scenery settings from JSON and turns away what it does not understand. FromJsonText
 * goes through the top-level fields and hands each theme to ReadTheme, which in turn uses
 * ReadGround and ReadProp. Each reader starts from the struct's defaults, so an absent optional
 * key keeps its default, while an unknown key or a value out of range ends the load with an error.
 * The element path passed down, such as themes[0], lets the message name the place at fault.
 */
#include "SceneryConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// The position of the match in `names` becomes the enum value, so the array has to list the names
// in the enum's order. Nothing is returned after Fail because it throws.
template <class E, size_t N>
E Named(const ConfigSection& s, const std::string& field, const json& v, const char* const (&names)[N], const char* list) {
    const std::string text = s.Text(field, v);
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<E>(i);
    }
    s.Fail(field, std::string("must be one of ") + list);
}

// In the order of GroundStyle: "sand" is at index 2 and becomes Sand. A new style also goes into
// the list text in ReadGround.
constexpr const char* kStyles[] = {"meadow", "water", "sand", "tiles"};
constexpr const char* kShapes[] = {"tree", "ball", "block", "column", "rock"};

// [min, max] of two numbers in range.
void Range(const ConfigSection& s, const std::string& field, const json& v, double lo, double hi, float& min, float& max) {
    // Has to come before v[0] and v[1] are read.
    if (!v.is_array() || v.size() != 2) s.Fail(field, "must be two numbers, [smallest, largest]");
    min = s.Float(field, v[0], lo, hi);
    max = s.Float(field, v[1], lo, hi);
    // Equal numbers pass: [3, 3] gives a fixed size.
    if (max < min) s.Fail(field, "must list the smallest first");
}

SceneryConfig::Ground ReadGround(const json& j, const std::string& file, const std::string& element) {
    const ConfigSection s(j, file, element);
    SceneryConfig::Ground g;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "color") g.color = s.Tint(key, *value);
        else if (key == "pattern") g.pattern = s.Tint(key, *value);
        else if (key == "style") g.style = Named<SceneryConfig::GroundStyle>(s, key, *value, kStyles, "meadow, water, sand, tiles");
        else if (key == "scale") g.scale = s.Float(key, *value, 0.1, 100.0);
        else if (key == "depth") g.depth = s.Float(key, *value, 2.0, 100.0);
        else s.Unknown(key, "color, pattern, style, scale, depth");
    }
    return g;
}

SceneryConfig::Prop ReadProp(const json& j, const std::string& file, const std::string& element) {
    const ConfigSection s(j, file, element);
    SceneryConfig::Prop p;
    bool second = false;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "shape") p.shape = Named<SceneryConfig::Shape>(s, key, *value, kShapes, "tree, ball, block, column, rock");
        else if (key == "color") p.color = s.Tint(key, *value);
        else if (key == "second") p.second = s.Tint(key, *value), second = true;
        else if (key == "width") Range(s, key, *value, 0.2, 200.0, p.minWidth, p.maxWidth);
        else if (key == "height") Range(s, key, *value, 0.2, 200.0, p.minHeight, p.maxHeight);
        else if (key == "weight") p.weight = s.Float(key, *value, 0.0, 1000.0, true);
        else s.Unknown(key, "shape, color, second, width, height, weight");
    }
    // Left until the loop is done, when `color` is settled. Without it, a prop that gives only a
    // colour would keep the default white as its second.
    if (!second) p.second = p.color;
    return p;
}

SceneryConfig::Theme ReadTheme(const json& j, const std::string& file, const std::string& element) {
    const ConfigSection s(j, file, element);
    SceneryConfig::Theme t;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "name") {
            t.name = s.Text(key, *value);
        } else if (key == "ground") {
            t.ground = ReadGround(*value, file, s.Inside(key));
        } else if (key == "pillars") {
            // The key has no on/off value: giving a colour is what switches the pillars on.
            t.pillars = true;
            t.pillarColor = s.Tint(key, *value);
        } else if (key == "props") {
            if (!value->is_array()) s.Fail(key, "must be a list of props");
            for (size_t i = 0; i < value->size(); ++i) t.props.push_back(ReadProp((*value)[i], file, s.Inside(key) + "[" + std::to_string(i) + "]"));
        } else {
            s.Unknown(key, "name, ground, pillars, props");
        }
    }
    // The one field that must be given, as Find looks themes up by it. Checked after the loop, so
    // an empty name fails like an absent one.
    if (t.name.empty()) s.Fail("name", "is missing: the theme of themes.json this scenery belongs to");
    return t;
}
}  // namespace

// If two themes share a name the first wins. The pointer leads into `themes`, so it holds only
// while this config lives and the list is unchanged.
const SceneryConfig::Theme* SceneryConfig::Find(const std::string& name) const {
    for (const Theme& t : themes) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

SceneryConfig SceneryConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    SceneryConfig c;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "spacing") c.spacing = s.Float(key, *value, 1.0, 100.0);
        else if (key == "nearest") c.nearest = s.Float(key, *value, 0.0, 100.0);
        else if (key == "farthest") c.farthest = s.Float(key, *value, 1.0, 1000.0);
        else if (key == "pillarSpacing") c.pillarSpacing = s.Float(key, *value, 2.0, 1000.0);
        else if (key == "pillarWidth") c.pillarWidth = s.Float(key, *value, 0.1, 20.0);
        else if (key == "themes") {
            if (!value->is_array()) s.Fail(key, "must be a list of themes");
            for (size_t i = 0; i < value->size(); ++i) c.themes.push_back(ReadTheme((*value)[i], sourceName, "themes[" + std::to_string(i) + "]"));
        } else {
            s.Unknown(key, "spacing, nearest, farthest, pillarSpacing, pillarWidth, themes");
        }
    }
    return c;
}

// Only a missing file gives the defaults, which have no themes, so Find then returns null. A file
// that is there but wrong still throws.
SceneryConfig SceneryConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const auto file = folder / "scenery.json";
    if (!std::filesystem::exists(file)) return {};  // a config folder without scenery: the track in its sky
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
