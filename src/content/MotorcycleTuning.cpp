/*
 * Turns the motorcycle's JSON settings into a MotorcycleTuning. The folder loader reads the file
 * and hands its text and label to the text parser, which walks the fields and passes each value
 * through ConfigSection's readers with its limits.
 */
#include "MotorcycleTuning.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

MotorcycleTuning MotorcycleTuning::FromJsonText(const std::string& text, const std::string& sourceName) {
    const nlohmann::json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    // Starts from the struct's defaults and overwrites only fields the text holds, so a field left
    // out keeps its default.
    MotorcycleTuning t;
    for (const auto& [key, value] : s.Fields()) {
        const nlohmann::json& v = *value;
        if (key == "updateRate") {
            t.updateRate = s.Float(key, v, 0.0, 1.0);
        } else if (key == "frameThickness") {
            t.frameThickness = s.Float(key, v, 0.0, 0.5, true);
        } else if (key == "tyreThickness") {
            t.tyreThickness = s.Float(key, v, 0.0, 0.5, true);
        } else if (key == "windingsPerUnit") {
            // At least one turn per unit keeps a bar looking wound; past 40 the tubes' vertices only cost.
            t.windingsPerUnit = s.Float(key, v, 1.0, 40.0);
        } else if (key == "frameColor") {
            t.frameColor = s.Tint(key, v);
        } else if (key == "frameTipColor") {
            t.frameTipColor = s.Tint(key, v);
        } else if (key == "tyreColor") {
            t.tyreColor = s.Tint(key, v);
        } else {
            // This list is written by hand: a new field needs its branch above and its name here.
            s.Unknown(key, "updateRate, frameThickness, tyreThickness, windingsPerUnit, frameColor, frameTipColor, tyreColor");
        }
    }
    return t;
}

MotorcycleTuning MotorcycleTuning::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "motorcycle.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
