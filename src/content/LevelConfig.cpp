#include "LevelConfig.h"
#include "StartupConfig.h"
#include "platform/math/Format.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

namespace {
using nlohmann::json;

struct FloatField {
    const char* key;
    float LevelConfig::*field;
    float min;  // inclusive
};
struct ColorField {
    const char* key;
    Color LevelConfig::*field;
};

constexpr FloatField kFloats[] = {
    {"laneHalfWidth", &LevelConfig::laneHalfWidth, 0.5f},
    {"roadWidth", &LevelConfig::roadWidth, 1.0f},
    {"roadThickness", &LevelConfig::roadThickness, 0.05f},
    {"roadSampleStep", &LevelConfig::roadSampleStep, 0.1f},
    {"wallHeight", &LevelConfig::wallHeight, 0.6f},
    {"wallThickness", &LevelConfig::wallThickness, 0.05f},
    {"rampLength", &LevelConfig::rampLength, 0.5f},
    {"rampHeight", &LevelConfig::rampHeight, 0.05f},
    {"wallZoneHeight", &LevelConfig::wallZoneHeight, 0.5f},
    {"maxRunGap", &LevelConfig::maxRunGap, 0.0f},
    {"swingHangHeight", &LevelConfig::swingHangHeight, 1.0f},
    {"swingTriggerDistance", &LevelConfig::swingTriggerDistance, 0.0f},
    {"swingLandingDistance", &LevelConfig::swingLandingDistance, 0.0f},
    {"jumpLandingDistance", &LevelConfig::jumpLandingDistance, 0.0f},
    {"swingSpeed", &LevelConfig::swingSpeed, 1.0f},
    {"yarnSpacing", &LevelConfig::yarnSpacing, 0.1f},
    {"yarnRadius", &LevelConfig::yarnRadius, 0.05f},
    {"yarnTriggerRadius", &LevelConfig::yarnTriggerRadius, 0.05f},
    {"gemSpacing", &LevelConfig::gemSpacing, 0.1f},
    {"gemRadius", &LevelConfig::gemRadius, 0.05f},
    {"pickupHeight", &LevelConfig::pickupHeight, 0.0f},
    {"superRopeLength", &LevelConfig::superRopeLength, 0.5f},
    {"gateHeight", &LevelConfig::gateHeight, 1.0f},
    {"finishRunwayLength", &LevelConfig::finishRunwayLength, 10.0f},
    {"finishRunwayWidth", &LevelConfig::finishRunwayWidth, 1.0f},
    {"finishFirstTile", &LevelConfig::finishFirstTile, 0.0f},
    {"finishTileSpacing", &LevelConfig::finishTileSpacing, 0.5f},
    {"finishBonusDistance", &LevelConfig::finishBonusDistance, 0.0f},
};
constexpr ColorField kColors[] = {
    {"roadColor", &LevelConfig::roadColor},         {"wallColor", &LevelConfig::wallColor},
    {"rampColor", &LevelConfig::rampColor},         {"gemColor", &LevelConfig::gemColor},
    {"gateFrameColor", &LevelConfig::gateFrameColor}, {"tileColor", &LevelConfig::tileColor},
    {"bonusBoxColor", &LevelConfig::bonusBoxColor}, {"hatColor", &LevelConfig::hatColor},
};
constexpr const char* kYarnColorNames[kColorCount] = {"Blue", "Red", "Green"};

// "#rrggbb" or [r, g, b] / [r, g, b, a] with channels 0–1.
Color ReadColor(const json& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() == 7 && s[0] == '#') {
            try {
                const unsigned long rgb = std::stoul(s.substr(1), nullptr, 16);
                return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                                        static_cast<int>(rgb & 0xff));
            } catch (const std::exception&) {
            }
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) {
            ok = ok && v[i].is_number() && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
            if (ok) c[i] = v[i].get<float>();
        }
        if (ok) return {c[0], c[1], c[2], c[3]};
    }
    throw ConfigError(where + " must be a colour: \"#rrggbb\" or [r, g, b] with channels from 0 to 1");
}
}  // namespace

LevelConfig LevelConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw ConfigError(sourceName + ": the top level must be an object");

    LevelConfig c;
    for (const auto& [key, value] : j.items()) {
        if (key.empty() || key[0] == '_' || key == "generator") continue;  // notes; the level generator's own table
        const std::string where = sourceName + ": '" + key + "'";
        bool known = false;
        for (const FloatField& f : kFloats) {
            if (key != f.key) continue;
            known = true;
            if (!value.is_number()) throw ConfigError(where + " must be a number");
            const float x = value.get<float>();
            if (x < f.min) throw ConfigError(where + " must be at least " + Format::General(f.min));
            c.*f.field = x;
        }
        for (const ColorField& f : kColors) {
            if (key != f.key) continue;
            known = true;
            c.*f.field = ReadColor(value, where);
        }
        if (key == "hatModelCount") {
            known = true;
            if (!value.is_number_integer() || value.get<int>() < 1) throw ConfigError(where + " must be a whole number of at least 1");
            c.hatModelCount = value.get<int>();
        } else if (key == "finishTileCount") {
            known = true;
            if (!value.is_number_integer() || value.get<int>() < 1) throw ConfigError(where + " must be a whole number of at least 1");
            c.finishTileCount = value.get<int>();
        } else if (key == "yarnColors") {
            known = true;
            if (!value.is_object()) throw ConfigError(where + " must be an object with Blue, Red and Green");
            for (int i = 0; i < kColorCount; ++i) {
                if (!value.contains(kYarnColorNames[i])) throw ConfigError(where + " is missing " + kYarnColorNames[i]);
                c.yarnColors[static_cast<size_t>(i)] =
                    ReadColor(value[kYarnColorNames[i]], where + " " + kYarnColorNames[i]);
            }
        }
        if (!known) throw ConfigError(where + " is not a level setting (notes start with '_')");
    }
    if (c.yarnTriggerRadius < c.yarnRadius) throw ConfigError(sourceName + ": 'yarnTriggerRadius' must be at least 'yarnRadius'");
    return c;
}

LevelConfig LevelConfig::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "levels.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}
