/*
 * Turns the text of levels.json into a LevelConfig, starting from the struct's defaults and
 * overwriting just the settings the text names. Two constant tables pair the plain float and
 * colour keys with pointers to their members, so one loop serves them all; the integers and the
 * yarn palette have branches of their own. LoadFromFolder reads the file and hands its text to
 * FromJsonText, which checks ranges key by key and compares fields with each other once all keys
 * are in.
 */
#include "LevelConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// `field` is a pointer to member, not to a value: `c.*f.field` picks that member of whichever
// config is being filled. A new float setting therefore needs its member in LevelConfig and a row
// in kFloats, with no change to the parsing loop.
struct FloatField {
    const char* key;
    float LevelConfig::*field;
    float min, max;  // inclusive: the widest values a level still plays and builds well with
};
struct ColorField {
    const char* key;
    Color LevelConfig::*field;
};

constexpr FloatField kFloats[] = {
    {"laneHalfWidth", &LevelConfig::laneHalfWidth, 0.5f, 20.0f},
    {"roadWidth", &LevelConfig::roadWidth, 1.0f, 40.0f},
    {"roadThickness", &LevelConfig::roadThickness, 0.05f, 10.0f},
    {"roadSampleStep", &LevelConfig::roadSampleStep, 0.1f, 20.0f},
    {"wallHeight", &LevelConfig::wallHeight, 0.6f, 20.0f},
    {"wallThickness", &LevelConfig::wallThickness, 0.05f, 4.0f},
    {"rampLength", &LevelConfig::rampLength, 0.5f, 60.0f},
    {"rampHeight", &LevelConfig::rampHeight, 0.05f, 15.0f},
    {"wallZoneHeight", &LevelConfig::wallZoneHeight, 0.5f, 30.0f},
    {"maxRunGap", &LevelConfig::maxRunGap, 0.0f, 10.0f},
    {"swingHangHeight", &LevelConfig::swingHangHeight, 1.0f, 30.0f},
    {"swingTriggerDistance", &LevelConfig::swingTriggerDistance, 0.0f, 20.0f},
    {"swingLandingDistance", &LevelConfig::swingLandingDistance, 0.0f, 20.0f},
    {"jumpLandingDistance", &LevelConfig::jumpLandingDistance, 0.0f, 20.0f},
    {"jumpPadDistance", &LevelConfig::jumpPadDistance, 2.0f, 60.0f},
    {"swingSpeed", &LevelConfig::swingSpeed, 1.0f, 60.0f},
    {"yarnSpacing", &LevelConfig::yarnSpacing, 0.1f, 20.0f},
    {"yarnRadius", &LevelConfig::yarnRadius, 0.05f, 3.0f},
    {"yarnTriggerRadius", &LevelConfig::yarnTriggerRadius, 0.05f, 5.0f},
    {"gemSpacing", &LevelConfig::gemSpacing, 0.1f, 20.0f},
    {"gemRadius", &LevelConfig::gemRadius, 0.05f, 3.0f},
    {"pickupHeight", &LevelConfig::pickupHeight, 0.0f, 10.0f},
    {"superRopeLength", &LevelConfig::superRopeLength, 0.5f, 30.0f},
    {"gateHeight", &LevelConfig::gateHeight, 1.0f, 20.0f},
    {"brickSettleTime", &LevelConfig::brickSettleTime, 0.0f, 10.0f},
    {"finishRunwayLength", &LevelConfig::finishRunwayLength, 10.0f, 1000.0f},
    {"finishRunwayWidth", &LevelConfig::finishRunwayWidth, 1.0f, 60.0f},
    {"finishFirstTile", &LevelConfig::finishFirstTile, 0.0f, 100.0f},
    {"finishTileSpacing", &LevelConfig::finishTileSpacing, 0.5f, 50.0f},
    {"finishBonusDistance", &LevelConfig::finishBonusDistance, 0.0f, 1000.0f},
};
constexpr ColorField kColors[] = {
    {"roadColor", &LevelConfig::roadColor},         {"wallColor", &LevelConfig::wallColor},
    {"rampColor", &LevelConfig::rampColor},         {"gemColor", &LevelConfig::gemColor},
    {"gateFrameColor", &LevelConfig::gateFrameColor}, {"tileColor", &LevelConfig::tileColor},
    {"bonusBoxColor", &LevelConfig::bonusBoxColor}, {"hatColor", &LevelConfig::hatColor},
    {"roadEdgeColor", &LevelConfig::roadEdgeColor}, {"warningColor", &LevelConfig::warningColor},
    {"warningStripeColor", &LevelConfig::warningStripeColor}, {"bladeColor", &LevelConfig::bladeColor},
    {"hazardFrameColor", &LevelConfig::hazardFrameColor},
};
// Position matters: entry i is stored in yarnColors[i], which YarnColor indexes by the value of
// Colors, so this order must stay that of the enum. The order in the JSON has no effect, since
// each name is looked up.
constexpr const char* kYarnColorNames[kColorCount] = {"Blue", "Red", "Green"};

}  // namespace

LevelConfig LevelConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    LevelConfig c;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "generator") continue;  // the level generator's own table
        const json& v = *value;
        bool known = false;
        for (const FloatField& f : kFloats) {
            if (key != f.key) continue;
            known = true;
            c.*f.field = s.Float(key, v, f.min, f.max);
        }
        for (const ColorField& f : kColors) {
            if (key != f.key) continue;
            known = true;
            c.*f.field = s.Tint(key, v);
        }
        if (key == "hatModelCount") {
            known = true;
            c.hatModelCount = s.Int(key, v, 1, 40);
        } else if (key == "finishTileCount") {
            known = true;
            c.finishTileCount = s.Int(key, v, 1, 60);
        } else if (key == "yarnColors") {
            known = true;
            const ConfigSection colors(v, sourceName, key);
            for (int i = 0; i < kColorCount; ++i) {
                const json* colour = colors.Find(kYarnColorNames[i]);
                // The next line dereferences `colour`, so this relies on Fail not returning. The
                // yarnColors table is all or nothing: giving only Red does not leave Blue and
                // Green at their defaults.
                if (colour == nullptr) colors.Fail(kYarnColorNames[i], "is missing: yarnColors needs Blue, Red and Green");
                c.yarnColors[static_cast<size_t>(i)] = colors.Tint(kYarnColorNames[i], *colour);
            }
        }
        if (!known) s.Unknown(key, "the settings levels.json ships with, each with its note");
    }
    // Waits until the loop is done because either radius may come later in the file or stay at its
    // default. With yarnRadius 0.7 alone, which is in range by itself, the trigger keeps its
    // default 0.6 and the config is refused.
    if (c.yarnTriggerRadius < c.yarnRadius) s.Fail("yarnTriggerRadius", "must be at least 'yarnRadius'");
    return c;
}

// Catches nothing, so an error from reading or parsing reaches the caller.
LevelConfig LevelConfig::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "levels.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
