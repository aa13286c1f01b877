#pragma once
#include <filesystem>
#include <string>

// The game's physics layer names, from assets/config/layers.json: {"layers": {"Ground": 8, …}}. Loading
// replaces the whole table of LayerMask. Throws ConfigError (StartupConfig.h) naming the file and the
// entry at fault.
class LayerTable {
public:
    static void ApplyJsonText(const std::string& text, const std::string& sourceName = "layers.json");
    static void LoadFromFolder(const std::filesystem::path& configFolder);
};
