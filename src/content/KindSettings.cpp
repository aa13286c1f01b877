#include "KindSettings.h"
#include "platform/math/Format.h"
#include <cmath>

namespace {
std::string Num(double v) { return Format::General(static_cast<float>(v)); }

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
    return Make(std::move(name), Type::Integer, false, static_cast<double>(fallback), std::move(meaning));
}
SettingSpec SettingSpec::Flag(std::string name, bool fallback, std::string meaning) {
    return Make(std::move(name), Type::Bool, false, fallback, std::move(meaning));
}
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
    if (min && max && !minExclusive && !maxExclusive) return "between " + Num(*min) + " and " + Num(*max);
    std::string lo, hi;
    if (min) lo = (minExclusive ? "above " : "at least ") + Num(*min);
    if (max) hi = (maxExclusive ? "below " : "at most ") + Num(*max);
    if (!lo.empty() && !hi.empty()) return lo + " and " + hi;
    return lo + hi;
}

bool SettingSpec::InRange(double v, std::string& fault) const {
    const bool belowMin = min && (minExclusive ? v <= *min : v < *min);
    const bool aboveMax = max && (maxExclusive ? v >= *max : v > *max);
    if (!belowMin && !aboveMax) return true;
    if (min && max && !minExclusive && !maxExclusive) {
        fault = "must be " + RangeText();
    } else if (belowMin) {
        fault = std::string("must be ") + (minExclusive ? "above " : "at least ") + Num(*min);
    } else {
        fault = std::string("must be ") + (maxExclusive ? "below " : "at most ") + Num(*max);
    }
    return false;
}

const SettingValue* KindSettings::Find(std::string_view name) const {
    const auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

float KindSettings::Float(std::string_view name, float fallback) const {
    const SettingValue* v = Find(name);
    const double* d = v != nullptr ? std::get_if<double>(v) : nullptr;
    return d != nullptr ? static_cast<float>(*d) : fallback;
}

int KindSettings::Int(std::string_view name, int fallback) const {
    const SettingValue* v = Find(name);
    const double* d = v != nullptr ? std::get_if<double>(v) : nullptr;
    return d != nullptr ? static_cast<int>(std::lround(*d)) : fallback;
}

bool KindSettings::Bool(std::string_view name, bool fallback) const {
    const SettingValue* v = Find(name);
    const bool* b = v != nullptr ? std::get_if<bool>(v) : nullptr;
    return b != nullptr ? *b : fallback;
}

std::string KindSettings::Text(std::string_view name, std::string fallback) const {
    const SettingValue* v = Find(name);
    const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
    return s != nullptr ? *s : fallback;
}

Vector3 KindSettings::Vec3(std::string_view name, Vector3 fallback) const {
    const SettingValue* v = Find(name);
    const Vector3* p = v != nullptr ? std::get_if<Vector3>(v) : nullptr;
    return p != nullptr ? *p : fallback;
}

Color KindSettings::Tint(std::string_view name, Color fallback) const {
    const SettingValue* v = Find(name);
    const Color* c = v != nullptr ? std::get_if<Color>(v) : nullptr;
    return c != nullptr ? *c : fallback;
}

std::vector<int> KindSettings::Ints(std::string_view name) const {
    std::vector<int> out;
    const SettingValue* v = Find(name);
    if (const auto* list = v != nullptr ? std::get_if<std::vector<double>>(v) : nullptr) {
        for (double d : *list) out.push_back(static_cast<int>(std::lround(d)));
    }
    return out;
}
