/*
 * Builds display text in two ways: the Sub overloads all end in Substitute, which fills numbered
 * placeholders, while Number rounds a value to the decimals its pattern asks for and puts the
 * literal text back around it.
 */
#include "Format.h"
#include <cmath>
#include <fmt/format.h>

namespace {
// One pass from left to right: inserted text isn't scanned again, so a "{1}" inside an argument
// stays as it is. So does a placeholder whose index has no argument.
std::string Substitute(std::string_view pattern, const std::string_view* args, int count) {
    std::string out;
    out.reserve(pattern.size() + 8);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Just one digit may stand between the braces, so "{10}" is copied as text.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const int idx = pattern[i + 1] - '0';
            if (idx < count) {
                out.append(args[idx]);
                i += 2;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}
}  // namespace

std::string Format::Sub(std::string_view pattern, std::string_view arg0) { return Substitute(pattern, &arg0, 1); }

std::string Format::Sub(std::string_view pattern, std::string_view arg0, std::string_view arg1) {
    const std::string_view args[2] = {arg0, arg1};
    return Substitute(pattern, args, 2);
}

std::string Format::Sub(std::string_view pattern, long long arg0) {
    const std::string s = Int(arg0);
    return Sub(pattern, std::string_view(s));
}

std::string Format::Int(long long value) { return fmt::format("{}", value); }

std::string Format::General(float value) { return fmt::format("{}", value); }

std::string Format::Number(double value, std::string_view pattern) {
    // Split into literal prefix, numeric pattern, literal suffix.
    size_t start = pattern.find_first_of("0#");
    // With no digit place the pattern is returned alone and the value doesn't appear.
    if (start == std::string_view::npos) return std::string(pattern);
    size_t end = start;
    while (end < pattern.size() && (pattern[end] == '0' || pattern[end] == '#' || pattern[end] == '.' || pattern[end] == ',')) ++end;
    const std::string_view numeric = pattern.substr(start, end - start);
    const size_t dot = numeric.find('.');
    int decimals = 0;
    if (dot != std::string_view::npos) {
        for (size_t i = dot + 1; i < numeric.size(); ++i) {
            if (numeric[i] == '0' || numeric[i] == '#') ++decimals;
        }
    }
    const double scale = std::pow(10.0, decimals);
    // Rounding comes before formatting because fmt sends exact halves to even: 2.5 with "0" would
    // print "2" instead of "3".
    const double rounded = std::round(value * scale) / scale;  // std::round: halves away from zero
    std::string digits = fmt::format("{:.{}f}", rounded, decimals);
    if (digits == "-0" || digits.rfind("-0.", 0) == 0) {
        // Drops the sign of a rounded zero: -0.3 with "0" gives "0", while -0.05 with "0.00" keeps
        // its minus.
        if (std::fabs(rounded) == 0.0) digits.erase(0, 1);
    }
    return std::string(pattern.substr(0, start)) + digits + std::string(pattern.substr(end));
}
