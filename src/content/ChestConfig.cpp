#include "ChestConfig.h"
#include "StartupConfig.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

constexpr int kMaxGems = 100000;       // a box worth more would make every upgrade trivial
constexpr int kMaxCandidates = 1000;   // far more skins than any catalogue holds

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ConfigError(where + ": " + what); }

int ReadInt(const json& v, const std::string& where, int min, int max) {
    if (!v.is_number_integer()) Fail(where, "must be a whole number");
    const auto x = v.get<long long>();
    if (x < min || x > max) Fail(where, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(x);
}

std::vector<int> ReadInts(const json& v, const std::string& where, size_t minCount, size_t maxCount, int min, int max) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        Fail(where, minCount == maxCount ? "must be a list of " + std::to_string(minCount) + " whole numbers"
                                         : "must be a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) + " whole numbers");
    }
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(ReadInt(v[i], where + "[" + std::to_string(i) + "]", min, max));
    return out;
}
}  // namespace

ChestRewards ChestConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(sourceName, std::string("is not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail(sourceName, "must be an object");
    ChestRewards r;
    bool hasKeys = false, hasGems = false, hasSkins = false, hasFallback = false;
    for (const auto& [key, value] : root.items()) {
        if (!key.empty() && key[0] == '_') continue;
        const std::string at = sourceName + ": '" + key + "'";
        if (key == "keyCount") {
            r.keyCount = ReadInt(value, at, 1, 9);
            hasKeys = true;
        } else if (key == "gems") {
            r.gems = ReadInts(value, at, ChestRewards::kGemBoxes, ChestRewards::kGemBoxes, 1, kMaxGems);
            hasGems = true;
        } else if (key == "bestRewardSkins") {
            r.bestRewardSkins = ReadInts(value, at, 0, kMaxCandidates, 0, 1000000);
            hasSkins = true;
        } else if (key == "allSkinsOwnedGems") {
            r.allSkinsOwnedGems = ReadInt(value, at, 1, kMaxGems);
            hasFallback = true;
        } else {
            Fail(at, "is not a chest setting (use 'keyCount', 'gems', 'bestRewardSkins' or 'allSkinsOwnedGems')");
        }
    }
    if (!hasKeys || !hasGems || !hasSkins || !hasFallback) {
        Fail(sourceName, "needs all of 'keyCount', 'gems', 'bestRewardSkins' and 'allSkinsOwnedGems'");
    }
    return r;
}

ChestRewards ChestConfig::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "chest.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}
