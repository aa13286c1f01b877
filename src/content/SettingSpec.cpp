/*
 * Describes the settings a content file may hold and checks JSON values against those
 * descriptions. The factories go through Make, which fixes the type, whether the setting may be
 * left out and its default; chained range calls then add the limits. Read tests the JSON type
 * first, then whether a number fits, then the range, and returns a converted value or nothing with
 * a fault text. RangeText words the limits from the same fields that InRange compares.
 */
#include "SettingSpec.h"
#include "ContentColor.h"
#include "platform/math/Format.h"
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Narrowed to float for wording only; the comparisons in InRange use the full double.
std::string Num(double v) { return Format::General(static_cast<float>(v)); }

// Numbers a float holds; anything beyond is a typing slip, and would turn into infinity in the game.
bool FitsFloat(double d) { return std::isfinite(d) && std::abs(d) <= static_cast<double>(FLT_MAX); }

// 3.0 counts as whole and 3.5 does not. The finite test is needed because floor of infinity equals
// infinity and would pass.
bool IsWhole(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
}

// Compares as a double, so 3000000000 is caught before anything narrows it to int. get<double>
// throws on a value that is not a number, so callers test IsWhole first.
bool FitsInt(const json& v) {
    const double d = v.get<double>();
    return d >= static_cast<double>(INT_MIN) && d <= static_cast<double>(INT_MAX);
}

std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) s += (i == 0 ? "" : ", ") + items[i];
    return s;
}

// Not required and without a fallback describes a setting that is simply absent when left out.
// Range, choices and list limits keep their member defaults here and are set afterwards.
SettingSpec Make(std::string name, SettingSpec::Type type, bool required, std::optional<SettingValue> fallback,
                 std::string meaning) {
    SettingSpec s;
    s.name = std::move(name);
    s.type = type;
    s.required = required;
    s.defaultValue = std::move(fallback);
    s.meaning = std::move(meaning);
    return s;
}
}  // namespace

SettingSpec SettingSpec::Number(std::string name, std::string meaning) {
    return Make(std::move(name), Type::Number, true, std::nullopt, std::move(meaning));
}
SettingSpec SettingSpec::Integer(std::string name, std::string meaning) {
    return Make(std::move(name), Type::Integer, true, std::nullopt, std::move(meaning));
}
SettingSpec SettingSpec::OneOf(std::string name, std::vector<std::string> choices, std::string meaning) {
    SettingSpec s = Make(std::move(name), Type::Choice, true, std::nullopt, std::move(meaning));
    s.choices = std::move(choices);
    return s;
}
SettingSpec SettingSpec::Number(std::string name, double fallback, std::string meaning) {
    return Make(std::move(name), Type::Number, false, fallback, std::move(meaning));
}
SettingSpec SettingSpec::Integer(std::string name, int fallback, std::string meaning) {
    // SettingValue has no int alternative, so a whole number travels as a double, the form Read
    // returns too.
    return Make(std::move(name), Type::Integer, false, static_cast<double>(fallback), std::move(meaning));
}
SettingSpec SettingSpec::Flag(std::string name, bool fallback, std::string meaning) {
    return Make(std::move(name), Type::Bool, false, fallback, std::move(meaning));
}
// The fallback has to be spelled as one of the choices, since it is stored as given.
SettingSpec SettingSpec::OneOf(std::string name, std::vector<std::string> choices, std::string fallback,
                               std::string meaning) {
    SettingSpec s = Make(std::move(name), Type::Choice, false, std::move(fallback), std::move(meaning));
    s.choices = std::move(choices);
    return s;
}
SettingSpec SettingSpec::Text(std::string name, std::string fallback, std::string meaning) {
    return Make(std::move(name), Type::Text, false, std::move(fallback), std::move(meaning));
}
SettingSpec SettingSpec::Point(std::string name, Vector3 fallback, std::string meaning) {
    return Make(std::move(name), Type::Vector3, false, fallback, std::move(meaning));
}
SettingSpec SettingSpec::Tint(std::string name, Color fallback, std::string meaning) {
    return Make(std::move(name), Type::Color, false, fallback, std::move(meaning));
}
// Unless Items is chained on, a file may give 0 to 64 entries, so an empty list is accepted.
SettingSpec SettingSpec::Integers(std::string name, std::vector<double> fallback, std::string meaning) {
    return Make(std::move(name), Type::IntegerList, false, std::move(fallback), std::move(meaning));
}
SettingSpec SettingSpec::OptionalNumber(std::string name, std::string meaning) {
    return Make(std::move(name), Type::Number, false, std::nullopt, std::move(meaning));
}
SettingSpec SettingSpec::OptionalInteger(std::string name, std::string meaning) {
    return Make(std::move(name), Type::Integer, false, std::nullopt, std::move(meaning));
}
SettingSpec SettingSpec::OptionalTint(std::string name, std::string meaning) {
    return Make(std::move(name), Type::Color, false, std::nullopt, std::move(meaning));
}

std::string SettingSpec::RangeText() const {
    // "Between" is kept for two inclusive limits. With an exclusive one each side is worded apart:
    // Above(0) with AtMost(5) gives "above 0 and at most 5".
    if (min && max && !minExclusive && !maxExclusive) return "between " + Num(*min) + " and " + Num(*max);
    std::string lo, hi;
    if (min) lo = (minExclusive ? "above " : "at least ") + Num(*min);
    if (max) hi = (maxExclusive ? "below " : "at most ") + Num(*max);
    if (!lo.empty() && !hi.empty()) return lo + " and " + hi;
    // At most one side has text here, so this is the single limit, or an empty string, which Read
    // takes to mean no range.
    return lo + hi;
}

bool SettingSpec::InRange(double v, std::string& fault) const {
    // An exclusive limit refuses the limit itself: Above(0) rejects 0, AtLeast(0) accepts it. NaN
    // compares false with both limits and would count as in range, so Read rules out non-finite
    // numbers before calling this.
    const bool belowMin = min && (minExclusive ? v <= *min : v < *min);
    const bool aboveMax = max && (maxExclusive ? v >= *max : v > *max);
    // The fault stays untouched on success; the list case in Read relies on that, as it looks at
    // the text and not at the result.
    if (!belowMin && !aboveMax) return true;
    // Two inclusive limits are told together; otherwise only the limit that was crossed, so 12
    // against Above(0) and AtMost(10) gives "must be at most 10".
    if (min && max && !minExclusive && !maxExclusive) {
        fault = "must be " + RangeText();
    } else if (belowMin) {
        fault = std::string("must be ") + (minExclusive ? "above " : "at least ") + Num(*min);
    } else {
        fault = std::string("must be ") + (maxExclusive ? "below " : "at most ") + Num(*max);
    }
    return false;
}


std::optional<SettingValue> SettingSpec::Read(const json& v, std::string& fault) const {
    // A case that breaks leaves its fault to the second switch; a case that returns nothing has
    // set its own.
    switch (type) {
        case Type::Number:
        case Type::Integer: {
            if (!v.is_number() || (type == Type::Integer && !IsWhole(v))) {
                fault = type == Type::Integer ? "must be a whole number" : "must be a number";
                return std::nullopt;
            }
            const double d = v.get<double>();
            // Comes before InRange so that a huge value is refused even without limits. With
            // limits the fault tells them: 1e300 for 1 to 40 reads "must be between 1 and 40".
            if (!FitsFloat(d) || (type == Type::Integer && !FitsInt(v))) {
                fault = RangeText().empty() ? "is too large a number" : "must be " + RangeText();
                return std::nullopt;
            }
            if (!InRange(d, fault)) return std::nullopt;
            return d;
        }
        case Type::Bool:
            if (!v.is_boolean()) break;
            return v.get<bool>();
        case Type::Choice:
            // The match is exact, case included. A value that is not a string gets the same list
            // of choices as its fault.
            if (v.is_string() && std::find(choices.begin(), choices.end(), v.get<std::string>()) != choices.end()) {
                return v.get<std::string>();
            }
            fault = "must be one of " + Join(choices);
            return std::nullopt;
        case Type::Text:
            if (!v.is_string()) break;
            return v.get<std::string>();
        case Type::Vector3: {
            // The size is tested before the elements, because indexing a const JSON array past its
            // end is undefined.
            const bool numbers = v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
            if (!numbers) break;
            Vector3 p;
            for (size_t i = 0; i < 3; ++i) {
                const double d = v[i].get<double>();
                // Filled by InRange and then dropped, as the fault below speaks for all three
                // coordinates at once.
                std::string itemFault;
                if (!FitsFloat(d) || !InRange(d, itemFault)) {
                    fault = "must be 3 numbers [x, y, z], each " + (RangeText().empty() ? std::string("within ±3.4e38") : RangeText());
                    return std::nullopt;
                }
                p[static_cast<int>(i)] = static_cast<float>(d);
            }
            return p;
        }
        case Type::Color:
            if (const auto c = ContentColor::Parse(v)) return *c;
            break;
        case Type::IntegerList: {
            // Both limits are inclusive. is_array has to be tested as well, since size() is 1 for
            // a lone number, which would otherwise pass as a list of one.
            const bool counted = v.is_array() && static_cast<int>(v.size()) >= minItems && static_cast<int>(v.size()) <= maxItems;
            if (!counted) {
                fault = fmt::format("must be a list of {} to {} whole numbers", minItems, maxItems);
                return std::nullopt;
            }
            std::vector<double> items;
            for (size_t i = 0; i < v.size(); ++i) {
                std::string itemFault;
                if (!IsWhole(v[i]) || !FitsInt(v[i])) itemFault = "must be a whole number";
                else InRange(v[i].get<double>(), itemFault);
                // An empty text means the item passed. The index counts from 0, so a bad second
                // entry is reported as item 1.
                if (!itemFault.empty()) {
                    fault = fmt::format("item {} {}", i, itemFault);
                    return std::nullopt;
                }
                items.push_back(v[i].get<double>());
            }
            return items;
        }
    }
    // Reached by a break above, from Bool, Text, Vector3 or Color. Number, choice and list cases
    // return by themselves, so the default serves only a type the first switch does not handle.
    switch (type) {
        case Type::Bool: fault = "must be true or false"; break;
        case Type::Text: fault = "must be text"; break;
        case Type::Vector3: fault = "must be 3 numbers [x, y, z]"; break;
        case Type::Color: fault = std::string("must be ") + ContentColor::kExpected; break;
        default: fault = "has the wrong type"; break;
    }
    return std::nullopt;
}
