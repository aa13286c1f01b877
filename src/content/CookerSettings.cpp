/*
 * Reads cooking settings from one JSON object, starting from the header's defaults and overwriting
 * the fields present, so an omitted key keeps its default; folder loading, text parsing and a
 * cooked file's "cooker" record all end in Read.
 */
#include "CookerSettings.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

CookerSettings CookerSettings::Read(const ConfigSection& s) {
    CookerSettings settings;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "rotationSpeed") {
            // Below 50 a part sees under two turns; above 9000 a step turns more than 180° and the
            // winding runs backwards round the part.
            settings.rotationSpeed = s.Float(key, *value, 50.0, 9000.0);
        } else if (key == "heightSpeed") {
            // The lower bound keeps the climb above zero. At the default 1125 degrees per second,
            // 0.01 climbs 0.0032 units a turn and 10 climbs 3.2.
            settings.heightSpeed = s.Float(key, *value, 0.01, 10.0);
        } else if (key == "pointDistance") {
            settings.pointDistance = s.Float(key, *value, 0.0, 1.0);
        } else if (key == "halvePoints") {
            settings.halvePoints = s.Bool(key, *value);
        } else {
            s.Unknown(key, "rotationSpeed, heightSpeed, pointDistance, halvePoints");
        }
    }
    return settings;
}

CookerSettings CookerSettings::FromJsonText(const std::string& text, const std::string& sourceName) {
    const nlohmann::json j = ContentFile::Parse(text, sourceName);
    return Read(ConfigSection(j, sourceName));
}

CookerSettings CookerSettings::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "cooker.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
