#include "StartupConfig.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out, const std::string& source) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) throw ConfigError(source + ": '" + key + "' must be true or false");
    } else if constexpr (std::is_same_v<T, int>) {
        if (!v.is_number_integer()) throw ConfigError(source + ": '" + key + "' must be a whole number");
    } else {
        if (!v.is_string()) throw ConfigError(source + ": '" + key + "' must be a string");
    }
    out = v.get<T>();
}
}  // namespace

StartupConfig StartupConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw ConfigError(sourceName + ": the top level must be an object");
    StartupConfig c;
    Read(j, "isAbTest", c.isAbTest, sourceName);
    Read(j, "defaultValue", c.defaultValue, sourceName);
    Read(j, "loadingSceneId", c.loadingSceneId, sourceName);
    Read(j, "combineAllVariants", c.combineAllVariants, sourceName);
    Read(j, "analyticsAbTest", c.analyticsAbTest, sourceName);
    Read(j, "analyticsDefaultSceneId", c.analyticsDefaultSceneId, sourceName);
    Read(j, "testProjectId", c.testProjectId, sourceName);
    for (const int scene : {c.loadingSceneId, c.analyticsDefaultSceneId}) {
        if (scene < 0 || scene > 3) throw ConfigError(sourceName + ": scene build indices run from 0 to 3, not " + std::to_string(scene));
    }
    return c;
}

StartupConfig StartupConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const auto file = folder / "startup.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}
