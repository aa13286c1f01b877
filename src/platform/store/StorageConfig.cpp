/*
 * Turns the JSON text of the storage settings into a checked StorageConfig. Loading reads the
 * whole file and hands its text to the parser, which starts from the defaults and overwrites just
 * the fields it finds. The first bad value or unknown key throws, so a caller never receives a
 * half-read configuration.
 */
#include "StorageConfig.h"
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& what) {
    throw StorageConfigError(file + ": '" + field + "' " + what);
}

}  // namespace

StorageConfig StorageConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    json root;
    try {
        root = json::parse(text, nullptr, true, /*ignore_comments=*/false);
    } catch (const json::exception& e) {
        throw StorageConfigError(sourceName + ": not valid JSON (" + e.what() + ")");
    }
    if (!root.is_object()) throw StorageConfigError(sourceName + ": must hold one object of settings");
    StorageConfig config;
    for (const auto& [key, value] : root.items()) {
        // Keys with a leading underscore are skipped whatever they hold, which leaves room for
        // notes, since the parser refuses comments.
        if (key.starts_with("_")) continue;
        if (key == "commitIntervalSeconds") {
            // A value of the wrong type becomes NaN, so the finite test below rejects it together
            // with the range errors.
            const double seconds = value.is_number() ? value.get<double>() : NAN;
            if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxCommitIntervalSeconds) {
                Fail(sourceName, key, "must be a number of seconds from 0 to 60");
            }
            config.commitIntervalSeconds = seconds;
        } else if (key == "eventLogMaxBytes") {
            // 8192.0 is refused because it parses as a floating-point number. The range is
            // compared as double, before the conversion to int64_t, so a huge number cannot wrap
            // into range.
            if (!value.is_number_integer() || value.get<double>() < static_cast<double>(kMinEventLogBytes) ||
                value.get<double>() > static_cast<double>(kMaxEventLogBytes)) {
                Fail(sourceName, key, "must be a whole number of bytes from 4096 to 1073741824");
            }
            config.eventLogMaxBytes = value.get<int64_t>();
        } else {
            Fail(sourceName, key, "is not a known field (known: commitIntervalSeconds, eventLogMaxBytes)");
        }
    }
    return config;
}

StorageConfig StorageConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "storage.json";
    std::ifstream in(file);
    if (!in) return {};
    std::ostringstream text;
    // An empty file yields empty text, which the parser then reports as invalid JSON.
    text << in.rdbuf();
    return FromJsonText(text.str(), file.string());
}
