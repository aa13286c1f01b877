#pragma once
#include "platform/math/Color.h"
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

// The one colour syntax of every content file: "#rrggbb" or "#rrggbbaa" (hex digits, either case), or
// [r, g, b] / [r, g, b, a] with each channel a number from 0 to 1. Alpha is 1 when left out.
class ContentColor {
public:
    // What a reader says a colour must be: "must be " + kExpected.
    static constexpr const char* kExpected =
        "a colour: \"#rrggbb\", \"#rrggbbaa\", or [r, g, b] / [r, g, b, a] with channels from 0 to 1";

    static std::optional<Color> Parse(const nlohmann::json& value);
    static std::optional<Color> ParseHex(std::string_view text);
};
