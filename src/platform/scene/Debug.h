#pragma once
#include <string_view>

// The game's log lines. Off for the whole process unless the publisher's test mode turns it on.
class Debug {
public:
    static inline bool enabled = false;
    static void Log(std::string_view line);
};
