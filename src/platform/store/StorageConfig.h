#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

// What the game keeps on disk and how often, from assets/config/storage.json. Every field is optional
// and keeps the default written here.
struct StorageConfig {
    double commitIntervalSeconds = 1.0;     // the longest a saved-progress change waits (AutoSave)
    int64_t eventLogMaxBytes = 4 << 20;     // events.jsonl is rotated to events.jsonl.1 at this size

    static constexpr double kMaxCommitIntervalSeconds = 60.0;
    static constexpr int64_t kMinEventLogBytes = 4096;
    static constexpr int64_t kMaxEventLogBytes = int64_t{1} << 30;

    // `sourceName` names the file in error messages. Throw StorageConfigError naming file and field.
    static StorageConfig FromJsonText(const std::string& text, const std::string& sourceName = "storage.json");
    // `folder`/storage.json; a folder without the file gives the defaults.
    static StorageConfig LoadFromFolder(const std::filesystem::path& folder);
};

class StorageConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
