/*
 * Typed reads over a map of named variant values. The readers go through Find and then std::get_if
 * for the one type they serve, so a missing name and a value of another type end alike, without an
 * exception: in the caller's fallback, or in an empty list from Ints.
 */
#include "KindSettings.h"
#include <cmath>

const SettingValue* KindSettings::Find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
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
    // Numbers are stored as double. lround takes the nearest integer, halves away from zero: 2.5
    // gives 3 and -2.5 gives -3, where a bare cast would cut them to 2 and -2.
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
    // There is no fallback here, so a missing setting looks the same as a list with no entries.
    return out;
}
