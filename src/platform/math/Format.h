#pragma once
#include <string>
#include <string_view>

// Number and text formats the game's texts use.
class Format {
public:
    // "{0}" (and "{1}" …) replaced by the arguments' decimal forms: Sub("等级 {0}", 3) → "等级 3".
    static std::string Sub(std::string_view pattern, std::string_view arg0);
    static std::string Sub(std::string_view pattern, std::string_view arg0, std::string_view arg1);
    static std::string Sub(std::string_view pattern, long long arg0);
    // A custom numeric format: literal text around a pattern of '0' and '#' digits with an optional
    // decimal part, e.g. "0" → "13", "x0.0" → "x2.5", "0.00". Rounds halves away from zero.
    static std::string Number(double value, std::string_view pattern);
    // The general decimal form: the shortest text that reads back as the same float ("12.5", "0.1", "3").
    static std::string General(float value);
    static std::string Int(long long value);
};
