/*
 * Sends each line to the sink if one is set, or else to stdout or stderr by level, and remembers
 * the problems said through ProblemOnce so that repeats are dropped.
 */
#include "Debug.h"
#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>

namespace {
Debug::Sink& SinkSlot() {
    static Debug::Sink sink;
    return sink;
}

std::unordered_set<std::string>& Said() {
    static std::unordered_set<std::string> said;
    return said;
}
}  // namespace

void Debug::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Game && !enabled) return;
    if (const Sink& sink = SinkSlot()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed to %.*s, which takes an
    // int.
    const int n = static_cast<int>(line.size());
    switch (level) {
    case LogLevel::Game:
        std::fprintf(stderr, "%.*s\n", n, line.data());
        break;
    case LogLevel::Report:
        std::fprintf(stdout, "%.*s\n", n, line.data());
        std::fflush(stdout);  // a reader of a pipe sees each line as it happens
        break;
    case LogLevel::Problem:
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(programName.size()), programName.data(), n, line.data());
        break;
    }
}

bool Debug::ProblemOnce(std::string_view message) {
    // The whole text is the key, so a message with a changing number in it counts as new each
    // time.
    if (!Said().emplace(message).second) return false;
    Problem(message);
    return true;
}

void Debug::SetSink(Sink sink) { SinkSlot() = std::move(sink); }

void Debug::ForgetProblems() { Said().clear(); }
