#include "Debug.h"
#include <cstdio>

void Debug::Log(std::string_view line) {
    if (!enabled) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
