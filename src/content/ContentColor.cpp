/*
 * Parses a colour from a hex string or a JSON array of channels, returning nullopt for anything
 * else so that the caller can word the error.
 */
#include "ContentColor.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Reads two digits per channel after the '#': "#ff8000" gives 255, 128, 0 and keeps the preset
// alpha of 255. The length check up front keeps text[i + 2] within the string.
std::optional<Color> ContentColor::ParseHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> ContentColor::Parse(const nlohmann::json& value) {
    if (value.is_string()) return ParseHex(value.get_ref<const std::string&>());
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        const double x = value[i].get<double>();
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(x >= 0.0 && x <= 1.0)) return std::nullopt;
        c[i] = static_cast<float>(x);
    }
    return Color(c[0], c[1], c[2], c[3]);
}
