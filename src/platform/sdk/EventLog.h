#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/EventAttributes.h"

// One outside-service event as the log keeps it.
struct LoggedEvent {
    double t = 0.0;       // seconds since the program started, as of the last Tick
    std::string service;  // "publisherSdk", "serviceSdk", "analyticsSdk", "haptics", "notifications"
    std::string event;
    EventAttributes attributes;
};

// The audit trail of everything the game tells the outside services and everything they answer. Each
// event is one JSON object on its own line of the file ({"t":…, "service":…, "event":…, then the
// attributes as string fields in their given order}); the file is flushed after every line so that it
// survives a crash. The last `keepLast` events stay in memory for tests and tools. Main thread only.
class EventLog {
public:
    using Listener = std::function<void(const LoggedEvent& event, std::string_view jsonLine)>;

    explicit EventLog(size_t keepLast = 512);  // memory only
    // Appends to `path` (made with its folders if missing). If the file cannot be opened the log says so
    // once on stderr and keeps working in memory.
    explicit EventLog(const std::filesystem::path& path, size_t keepLast = 512);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Called once per frame with the frame's real (unscaled) seconds; events are stamped with the total.
    void Tick(float unscaledSeconds) { _now += unscaledSeconds; }
    double Now() const { return _now; }

    void Append(std::string_view service, std::string_view event, EventAttributes attributes = {});

    // The most recent events, oldest first, at most keepLast of them.
    std::span<const LoggedEvent> Recent() const;
    void ClearRecent() { _recent.clear(); }

    // Called after each event is written; the headless run prints the line.
    void SetListener(Listener listener) { _listener = std::move(listener); }

    // Keeps the file under `maxBytes`: a line that would take it past that first renames it to
    // "<path>.1" (replacing the older one) and starts a new file, so the log never takes more than
    // twice that. 0 lets it grow (the default).
    void SetMaxBytes(int64_t maxBytes) { _maxBytes = maxBytes > 0 ? maxBytes : 0; }

    bool WritesToFile() const { return _file != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

    // The JSON line of an event, without the newline. An attribute named "t", "service" or "event" is
    // written with a leading underscore so it cannot overwrite the stamp.
    static std::string FormatLine(const LoggedEvent& event);

private:
    void WriteLine(const std::string& line);
    void Rotate();
    void WarnOnce(const std::string& why);

    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    int64_t _bytes = 0;     // the file's size as of the last write
    int64_t _maxBytes = 0;
    bool _warned = false;
    double _now = 0.0;
    size_t _keepLast = 512;
    std::vector<LoggedEvent> _recent;  // trimmed to keepLast once it holds twice as many
    Listener _listener;
};
