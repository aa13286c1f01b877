#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One value of a placed object's settings, as a level file gives it.
using SettingValue = std::variant<double, bool, std::string, Vector3, Color, std::vector<double>>;

// The schema of one value of a content file: what a level kind accepts under "settings", and what a
// config file accepts for one of its values. One entry per setting, with its type, whether it may be left
// out (and what it then is), and its range. The level validator checks a file against these and fills
// in the defaults, so a builder reads every declared setting without checking it again.
struct SettingSpec {
    enum class Type {
        Number,       // any number
        Integer,      // a whole number
        Bool,         // true or false
        Choice,       // one of `choices`
        Text,         // any string
        Vector3,      // [x, y, z]
        Color,        // ContentColor's syntax
        IntegerList,  // [n, n, …], each within the range
    };

    std::string name;
    Type type = Type::Number;
    bool required = true;                  // false: left out means `defaultValue`, or absent without one
    std::optional<SettingValue> defaultValue;
    std::optional<double> min, max;        // range of numbers (and of each list item)
    bool minExclusive = false, maxExclusive = false;
    std::vector<std::string> choices;      // for Choice
    int minItems = 0, maxItems = 64;       // for IntegerList
    std::string meaning;                   // one line for level authors: unit and effect

    // Required settings.
    static SettingSpec Number(std::string name, std::string meaning);
    static SettingSpec Integer(std::string name, std::string meaning);
    static SettingSpec OneOf(std::string name, std::vector<std::string> choices, std::string meaning);
    // Optional settings with the value a file may leave out.
    static SettingSpec Number(std::string name, double fallback, std::string meaning);
    static SettingSpec Integer(std::string name, int fallback, std::string meaning);
    static SettingSpec Flag(std::string name, bool fallback, std::string meaning);
    static SettingSpec OneOf(std::string name, std::vector<std::string> choices, std::string fallback, std::string meaning);
    static SettingSpec Text(std::string name, std::string fallback, std::string meaning);
    static SettingSpec Point(std::string name, Vector3 fallback, std::string meaning);
    static SettingSpec Tint(std::string name, Color fallback, std::string meaning);
    static SettingSpec Integers(std::string name, std::vector<double> fallback, std::string meaning);
    // Optional settings that are simply absent when left out; the builder supplies a value from the
    // level config (KindSettings::Float(name, fallback)).
    static SettingSpec OptionalNumber(std::string name, std::string meaning);
    static SettingSpec OptionalInteger(std::string name, std::string meaning);
    static SettingSpec OptionalTint(std::string name, std::string meaning);

    SettingSpec& AtLeast(double v) { min = v; minExclusive = false; return *this; }
    SettingSpec& Above(double v) { min = v; minExclusive = true; return *this; }
    SettingSpec& AtMost(double v) { max = v; maxExclusive = false; return *this; }
    SettingSpec& Below(double v) { max = v; maxExclusive = true; return *this; }
    SettingSpec& Items(int least, int most) { minItems = least; maxItems = most; return *this; }

    // The range as a level author reads it: "between 1 and 40", "below 10", "at least 0.5"; empty
    // without one.
    std::string RangeText() const;
    // Whether `v` lies in the range, and if not, the fault as "must be …".
    bool InRange(double v, std::string& fault) const;
    // A file's value for this setting, checked against its type and range; nothing, with `fault` set
    // ("must be …", said of the setting), when it does not fit. Numbers are finite and fit a float;
    // whole numbers fit an int; a range applies to each item of a list and each coordinate of a point.
    std::optional<SettingValue> Read(const nlohmann::json& value, std::string& fault) const;
};
