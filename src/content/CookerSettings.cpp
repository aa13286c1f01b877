#include "CookerSettings.h"
#include "StartupConfig.h"
#include "platform/math/Format.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ConfigError(where + ": " + what); }

bool IsNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

float ReadFloat(const json& v, const std::string& where, float min, float max) {
    if (!v.is_number()) Fail(where, "must be a number");
    const float x = v.get<float>();
    if (!(x >= min && x <= max)) Fail(where, "must be from " + Format::General(min) + " to " + Format::General(max));
    return x;
}
}  // namespace

CookerSettings CookerSettings::FromJsonText(const std::string& text, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw ConfigError(sourceName + ": the top level must be an object");

    CookerSettings s;
    for (const auto& [key, value] : j.items()) {
        if (IsNote(key)) continue;
        const std::string where = sourceName + ": '" + key + "'";
        if (key == "rotationSpeed") {
            // Below a full turn per second a part takes minutes; above 9000 a step turns 180° or more.
            s.rotationSpeed = ReadFloat(value, where, 50.0f, 9000.0f);
        } else if (key == "heightSpeed") {
            s.heightSpeed = ReadFloat(value, where, 0.01f, 10.0f);
        } else if (key == "pointDistance") {
            s.pointDistance = ReadFloat(value, where, 0.0f, 1.0f);
        } else if (key == "halvePoints") {
            if (!value.is_boolean()) Fail(where, "must be true or false");
            s.halvePoints = value.get<bool>();
        } else {
            Fail(where, "is not a cooker setting (use 'rotationSpeed', 'heightSpeed', 'pointDistance' or 'halvePoints')");
        }
    }
    return s;
}

CookerSettings CookerSettings::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "cooker.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}
