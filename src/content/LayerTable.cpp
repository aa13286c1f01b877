#include "LayerTable.h"
#include "StartupConfig.h"
#include "platform/physics/LayerMask.h"
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

void LayerTable::ApplyJsonText(const std::string& text, const std::string& sourceName) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        throw ConfigError(sourceName + ": needs \"layers\": an object of layer names and indices");
    }
    std::array<std::string, LayerMask::kLayerCount> names;
    for (const auto& [name, index] : j["layers"].items()) {
        if (!index.is_number_integer() || index.get<int>() < 0 || index.get<int>() >= LayerMask::kLayerCount) {
            throw ConfigError(sourceName + ": layer '" + name + "' needs an index from 0 to 31");
        }
        std::string& slot = names[static_cast<size_t>(index.get<int>())];
        if (!slot.empty()) {
            throw ConfigError(sourceName + ": layers '" + slot + "' and '" + name + "' share index " +
                              std::to_string(index.get<int>()));
        }
        slot = name;
    }
    LayerMask::SetNames(names);
}

void LayerTable::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "layers.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    ApplyJsonText(ss.str(), file.string());
}
