#pragma once
#include "SettingSpec.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The checked settings of one placed object: every declared setting that has a value, defaults filled
// in. Reading a setting the kind did not declare, or with the wrong type, gives the fallback.
class KindSettings {
public:
    void Set(std::string name, SettingValue value) { _values[std::move(name)] = std::move(value); }
    bool Has(std::string_view name) const { return _values.find(name) != _values.end(); }

    float Float(std::string_view name, float fallback = 0.0f) const;
    int Int(std::string_view name, int fallback = 0) const;
    bool Bool(std::string_view name, bool fallback = false) const;
    std::string Text(std::string_view name, std::string fallback = {}) const;
    Vector3 Vec3(std::string_view name, Vector3 fallback = Vector3::zero()) const;
    Color Tint(std::string_view name, Color fallback = Color::white()) const;
    std::vector<int> Ints(std::string_view name) const;

    const std::map<std::string, SettingValue, std::less<>>& values() const { return _values; }

private:
    const SettingValue* Find(std::string_view name) const;
    std::map<std::string, SettingValue, std::less<>> _values;
};
