/*
 * Gives config readers checked access to one JSON object. Each typed getter builds a SettingSpec
 * with the wanted limits and passes it to Read, which returns the value or throws through Fail
 * with the file, element and field.
 */
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

using nlohmann::json;

// Only a reference to `value` is kept, so the JSON must outlive the section. The check uses the
// members because the parameters have already been moved from.
ConfigSection::ConfigSection(const json& value, std::string file, std::string element)
    : _value(value), _file(std::move(file)), _element(std::move(element)) {
    if (!_value.is_object()) {
        throw ConfigError({_file, _element, "", _element.empty() ? "the top level must be an object" : "must be an object"});
    }
}

// The keys are copies, but the pointers lead into the object and hold only while it lives
// unchanged.
std::vector<std::pair<std::string, const json*>> ConfigSection::Fields() const {
    std::vector<std::pair<std::string, const json*>> out;
    for (const auto& [key, value] : _value.items()) {
        if (!ContentFile::IsNote(key)) out.emplace_back(key, &value);
    }
    return out;
}

const json* ConfigSection::Find(std::string_view field) const {
    const auto it = _value.find(field);
    return it == _value.end() ? nullptr : &*it;
}

// Inside "parts[3]", "limb" becomes "parts[3].limb"; inside "parts", "[3]" becomes "parts[3]"
// without a dot.
std::string ConfigSection::Inside(const std::string& field) const {
    if (_element.empty()) return field;
    return _element + (field.starts_with("[") ? "" : ".") + field;
}

void ConfigSection::Fail(const std::string& field, const std::string& what) const {
    throw ConfigError({_file, _element, field, "'" + field + "' " + what});
}

void ConfigSection::Unknown(const std::string& field, const std::string& known) const {
    Fail(field, "is not a setting here (" + known + "; a note's key starts with '_')");
}

// The spec writes its complaint into `fault`, which becomes the message after the field's name.
SettingValue ConfigSection::Read(const SettingSpec& setting, const json& v) const {
    std::string fault;
    if (auto value = setting.Read(v, fault)) return std::move(*value);
    Fail(setting.name, fault);
}

// With aboveMin and a min of 0, 0 itself is refused; otherwise it is accepted. The maximum is
// always allowed.
float ConfigSection::Float(const std::string& field, const json& v, double min, double max, bool aboveMin) const {
    SettingSpec setting = SettingSpec::Number(field, "");
    if (aboveMin) setting.Above(min);
    else setting.AtLeast(min);
    setting.AtMost(max);
    return static_cast<float>(std::get<double>(Read(setting, v)));
}

// Whole numbers also arrive as double, which holds every int exactly, so the cast back loses
// nothing.
int ConfigSection::Int(const std::string& field, const json& v, int min, int max) const {
    return static_cast<int>(std::get<double>(Read(SettingSpec::Integer(field, "").AtLeast(min).AtMost(max), v)));
}

bool ConfigSection::Bool(const std::string& field, const json& v) const {
    return std::get<bool>(Read(SettingSpec::Flag(field, false, ""), v));
}

std::string ConfigSection::Text(const std::string& field, const json& v) const {
    return std::get<std::string>(Read(SettingSpec::Text(field, "", ""), v));
}

Color ConfigSection::Tint(const std::string& field, const json& v) const {
    return std::get<Color>(Read(SettingSpec::Tint(field, Color::white(), ""), v));
}

Vector3 ConfigSection::Point(const std::string& field, const json& v, double min, double max) const {
    return std::get<Vector3>(Read(SettingSpec::Point(field, Vector3::zero(), "").AtLeast(min).AtMost(max), v));
}
