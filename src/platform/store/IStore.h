#pragma once
#include <optional>
#include <string>

// The game's saved progress: integers and strings by key. Keys are case-sensitive and any bytes are
// allowed in them. A key holds one value at a time; the last write decides its type, and reading it as
// the other type gives the caller's default.
//
// Writes change the value in memory at once; only Save() puts them on disk, all keys changed since the
// previous Save() in one transaction, so a crash shows either all of them or none. Main thread only.
class IStore {
public:
    virtual ~IStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Flushes every change since the previous Save(). False if the changes could not be written; they
    // stay pending and the next Save() tries again.
    virtual bool Save() = 0;

    // For tools and tests: whether the key holds a value of either type, and removing every key (on disk
    // at the next Save()).
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteAll() = 0;

    // A one-line message for the player about something that happened to the saved progress while it was
    // loaded or saved (damaged progress moved aside). Returned once, then nullopt.
    virtual std::optional<std::string> TakeNotice() { return std::nullopt; }
};
