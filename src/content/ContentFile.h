#pragma once
#include "ContentProblem.h"
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Reading a content file: every reader of assets/ (levels, config files, screen layouts) takes its text
// and its JSON from here, so a file that cannot be read or parsed is reported one way, naming the file
// and, where the parser stopped inside it, the element and the field.
class ContentFile {
public:
    // "config/runner.json" for …/assets/config/runner.json: the folder and the name, as messages say it.
    static std::string Label(const std::filesystem::path& path);
    // The whole file. Throws ConfigError "<label>: cannot be read (<path>)".
    static std::string ReadText(const std::filesystem::path& path);
    // The file's JSON. Throws ConfigError for text that is not JSON, and for a number no double holds
    // (1e400): JSON allows it, the game cannot use it. The problem names the element and field where the
    // parser stopped ("themes[0]", "'fog'").
    static nlohmann::json Parse(const std::string& text, const std::string& label);
    // The same for readers that collect problems: false, with the problem appended, instead of throwing.
    static bool Parse(const std::string& text, const std::string& label, nlohmann::json& out, ContentProblems& problems);
    static nlohmann::json Load(const std::filesystem::path& path);
    // Keys starting with '_' are notes beside the values; every reader skips them.
    static bool IsNote(std::string_view key) { return !key.empty() && key[0] == '_'; }
};
