#pragma once
#include "ContentProblem.h"
#include "SettingSpec.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One object of a config file being read (assets/config/*.json). Every fault throws ConfigError naming
// the file, the object's place in the file ("themes[0]", "parts[3]"; nothing at the top level) and the
// field, with what the field expects: "config/runner.json: parts[3]: 'limb' must be a limb name".
// Numbers are checked against the field's range, and always against what a float or an int holds.
class ConfigSection {
public:
    // Throws unless `value` is an object.
    ConfigSection(const nlohmann::json& value, std::string file, std::string element = {});

    // The object's values that are not notes, in file order.
    std::vector<std::pair<std::string, const nlohmann::json*>> Fields() const;
    // The value of `field`, nullptr when absent.
    const nlohmann::json* Find(std::string_view field) const;
    // The place of a value inside this object, to open a section on it: "themes[0]", "parts[3]".
    std::string Inside(const std::string& field) const;

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;  // "'field' " + what
    // The field is not one this object takes; `known` lists those it does.
    [[noreturn]] void Unknown(const std::string& field, const std::string& known) const;

    // `aboveMin`: min itself is not allowed.
    float Float(const std::string& field, const nlohmann::json& v, double min, double max, bool aboveMin = false) const;
    int Int(const std::string& field, const nlohmann::json& v, int min, int max) const;
    bool Bool(const std::string& field, const nlohmann::json& v) const;
    std::string Text(const std::string& field, const nlohmann::json& v) const;
    Color Tint(const std::string& field, const nlohmann::json& v) const;
    // Three numbers, each from min to max.
    Vector3 Point(const std::string& field, const nlohmann::json& v, double min, double max) const;
    // Any schema entry; the entry's name is the field.
    SettingValue Read(const SettingSpec& setting, const nlohmann::json& v) const;

    const std::string& file() const { return _file; }
    const std::string& element() const { return _element; }
    const nlohmann::json& value() const { return _value; }

private:
    const nlohmann::json& _value;
    std::string _file, _element;
};
