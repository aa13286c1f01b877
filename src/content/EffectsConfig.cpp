/*
 * Turns the effects file into a config that starts with the built-in values and takes over the
 * fields present, so a partial file is enough and a missing one gives the defaults unchanged.
 */
#include "EffectsConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

EffectsConfig EffectsConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const nlohmann::json root = ContentFile::Parse(text, sourceName);
    const ConfigSection s(root, sourceName);
    EffectsConfig c;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "musicVolume") {
            c.musicVolume = s.Float(key, *value, 0.0, 1.0);
        } else if (key == "soundVolume") {
            c.soundVolume = s.Float(key, *value, 0.0, 1.0);
        } else if (key == "gemHitPool") {
            // At least one, since the pool is built once with exactly this many bursts.
            c.gemHitPool = s.Int(key, *value, 1, 64);
        } else if (key == "wrongColourPool") {
            c.wrongColourPool = s.Int(key, *value, 1, 64);
        } else if (key == "changedColourPool") {
            c.changedColourPool = s.Int(key, *value, 4, 64);  // a fever flash takes four at once
        } else if (key == "screenGems") {
            // A minimum, not a cap: WireRewards adds gems until the pool reaches this count but
            // removes none, so with 10 gems in the layout a value of 4 still leaves 10.
            c.screenGems = s.Int(key, *value, 1, 400);
        } else if (key == "feedbackRise") {
            c.feedbackRise = s.Float(key, *value, 0.0, 1000.0);
        } else if (key == "cutSparks") {
            // Zero is accepted: BuildCutFeedback still reserves room for one particle per spray,
            // but sets sparksPerCut to 0.
            c.cutSparks = s.Int(key, *value, 0, 200);
        } else if (key == "cutSparkPool") {
            c.cutSparkPool = s.Int(key, *value, 1, 32);
        } else if (key == "cutFlashTime") {
            c.cutFlashTime = s.Float(key, *value, 0.0, 2.0);
        } else if (key == "cutShakeAmplitude") {
            c.cutShakeAmplitude = s.Float(key, *value, 0.0, 2.0);
        } else if (key == "cutShakeDuration") {
            c.cutShakeDuration = s.Float(key, *value, 0.0, 2.0);
        } else {
            // This list is written by hand, so a new field needs its name here as well as its own
            // branch above.
            s.Unknown(key, "musicVolume, soundVolume, gemHitPool, wrongColourPool, changedColourPool, screenGems, feedbackRise, "
                           "cutSparks, cutSparkPool, cutFlashTime, cutShakeAmplitude or cutShakeDuration");
        }
    }
    return c;
}

EffectsConfig EffectsConfig::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "effects.json";
    // This overload of exists throws when the path's status can't be determined, so only a file
    // known to be absent falls back to the defaults.
    if (!std::filesystem::exists(file)) return EffectsConfig{};
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
