/*
 * Reads the chest room's rewards from JSON into a ChestRewards, checking the range of each number
 * on the way. FromJsonText walks the fields present, hands lists to ReadInts, and at the end
 * insists that all four settings were seen. Faults in a field are raised through ConfigSection,
 * which names the field.
 */
#include "ChestConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

constexpr int kMaxGems = 100000;      // a box worth more would make every upgrade trivial
constexpr size_t kMaxCandidates = 1000;  // far more skins than any catalogue holds

// Both limits on the length are inclusive; equal limits mean a fixed length and only change the
// wording of the message. Each element is checked under its own name, such as 'gems[2]'.
std::vector<int> ReadInts(const ConfigSection& s, const std::string& field, const json& v, size_t minCount,
                          size_t maxCount, int min, int max) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        s.Fail(field, minCount == maxCount
                          ? "must be a list of " + std::to_string(minCount) + " whole numbers"
                          : "must be a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " whole numbers");
    }
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(s.Int(field + "[" + std::to_string(i) + "]", v[i], min, max));
    return out;
}
}  // namespace

ChestRewards ChestConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json root = ContentFile::Parse(text, sourceName);
    // The section keeps a reference to root, and Fields returns pointers into it, so root must
    // outlive both.
    const ConfigSection s(root, sourceName);
    ChestRewards r;
    // Flags record which keys were present, since a value in `r` cannot tell whether the file set
    // it or it is a default.
    bool hasKeys = false, hasGems = false, hasSkins = false, hasFallback = false;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "keyCount") {
            r.keyCount = s.Int(key, *value, 1, 9);
            hasKeys = true;
        } else if (key == "gems") {
            r.gems = ReadInts(s, key, *value, ChestRewards::kGemBoxes, ChestRewards::kGemBoxes, 1, kMaxGems);
            hasGems = true;
        } else if (key == "bestRewardSkins") {
            // May be empty, unlike gems, whose length is fixed. The ids are only checked for range
            // here, not against the catalogue.
            r.bestRewardSkins = ReadInts(s, key, *value, 0, kMaxCandidates, 0, 1000000);
            hasSkins = true;
        } else if (key == "allSkinsOwnedGems") {
            r.allSkinsOwnedGems = s.Int(key, *value, 1, kMaxGems);
            hasFallback = true;
        } else {
            s.Unknown(key, "keyCount, gems, bestRewardSkins or allSkinsOwnedGems");
        }
    }
    if (!hasKeys || !hasGems || !hasSkins || !hasFallback) {
        throw ConfigError({sourceName, "", "", "needs all of 'keyCount', 'gems', 'bestRewardSkins' and 'allSkinsOwnedGems'"});
    }
    return r;
}

ChestRewards ChestConfig::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "chest.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
