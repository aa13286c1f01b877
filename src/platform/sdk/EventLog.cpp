/*
 * Turns each appended event into one JSON line, flushes it to an optional file and hands it to a
 * listener, while a bounded vector keeps the recent events. Append drives this: FormatLine builds
 * the text once for both file and listener, and WriteLine checks the size limit and may call
 * Rotate. A null _file means memory only; a failed open, write or rename leaves it null for good.
 */
#include "EventLog.h"
#include "platform/scene/Debug.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include <fmt/chrono.h>
#include <fmt/format.h>

// At least one event is kept, so _keepLast - 1 in Append cannot wrap below zero.
EventLog::EventLog(size_t keepLast) : _keepLast(keepLast > 0 ? keepLast : 1) {}

EventLog::EventLog(const std::filesystem::path& path, size_t keepLast) : EventLog(keepLast) {
    _path = path;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    _file = std::fopen(path.c_str(), "a");
    if (!_file) {
        WarnOnce(fmt::format("cannot open {} for appending ({})", path.string(), std::strerror(errno)));
        return;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // Bytes from earlier runs count toward the size limit, since the file is opened for appending.
    _bytes = ec ? 0 : static_cast<int64_t>(size);
    // A marker between runs, since "t" starts again from 0. File only: it is not a service event.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    LoggedEvent start{0.0, "log", "session_start", {{"wallClock", fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", now)}}};
    WriteLine(FormatLine(start));
}

EventLog::~EventLog() {
    if (_file) std::fclose(_file);
}

void EventLog::Append(std::string_view service, std::string_view event, EventAttributes attributes) {
    // Trimming only at twice the limit makes the erase rare: with _keepLast 512, the 1024 held
    // shrink to 511 and the new event makes 512.
    if (_recent.size() >= 2 * _keepLast) {
        _recent.erase(_recent.begin(), _recent.end() - static_cast<std::ptrdiff_t>(_keepLast - 1));
    }
    // Milliseconds are enough for an audit trail and keep float noise out of the file.
    const double t = std::round(_now * 1000.0) / 1000.0;
    _recent.push_back({t, std::string(service), std::string(event), std::move(attributes)});
    const LoggedEvent& logged = _recent.back();
    const std::string line = FormatLine(logged);
    WriteLine(line);
    if (_listener) _listener(logged, line);
}

std::span<const LoggedEvent> EventLog::Recent() const {
    const size_t n = std::min(_recent.size(), _keepLast);
    return std::span<const LoggedEvent>(_recent).last(n);
}

std::string EventLog::FormatLine(const LoggedEvent& event) {
    nlohmann::ordered_json line;
    line["t"] = event.t;
    line["service"] = event.service;
    line["event"] = event.event;
    for (const auto& [name, value] : event.attributes) {
        const bool reserved = name == "t" || name == "service" || name == "event";
        // A repeated attribute name overwrites the earlier value and keeps its place in the line.
        line[reserved ? "_" + name : name] = value;
    }
    // Replace rather than throw on bad UTF-8: a malformed name must not lose the line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::WriteLine(const std::string& line) {
    if (!_file) return;
    const auto length = static_cast<int64_t>(line.size()) + 1;
    // An empty file is not rotated, so a line longer than the whole limit still gets written. With
    // a limit of 100, 60 bytes plus a 50-byte line rotate first.
    if (_maxBytes > 0 && _bytes > 0 && _bytes + length > _maxBytes) Rotate();
    // Rotate leaves _file null when it cannot rename or reopen.
    if (!_file) return;
    _bytes += length;
    if (std::fputs(line.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
        WarnOnce(fmt::format("writing {} failed ({})", _path.string(), std::strerror(errno)));
        std::fclose(_file);
        _file = nullptr;
    }
}

void EventLog::Rotate() {
    std::fclose(_file);
    _file = nullptr;
    std::filesystem::path older = _path;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(_path, older, ec);
    if (ec) {
        WarnOnce(fmt::format("cannot rename {} to {} ({})", _path.string(), older.string(), ec.message()));
        return;
    }
    _file = std::fopen(_path.c_str(), "a");
    _bytes = 0;
    if (!_file) WarnOnce(fmt::format("cannot start a new {} ({})", _path.string(), std::strerror(errno)));
}

// The flag is shared by all failures, so only the first one is reported.
void EventLog::WarnOnce(const std::string& why) {
    if (_warned) return;
    _warned = true;
    Debug::Problem(why + "; keeping events in memory only");
}
