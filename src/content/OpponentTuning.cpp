/*
 * Reads the opponent's values from JSON text, or from opponent.json in a config folder, starting
 * from the defaults so that a field left out keeps its default.
 */
#include "OpponentTuning.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

std::vector<Color> OpponentTuning::DefaultColors() {
    return {Color::FromBytes(240, 140, 30), Color::FromBytes(150, 70, 220), Color::FromBytes(240, 90, 160)};
}

OpponentTuning OpponentTuning::FromJsonText(const std::string& text, const std::string& sourceName) {
    const nlohmann::json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    OpponentTuning t;
    for (const auto& [key, value] : s.Fields()) {
        const nlohmann::json& v = *value;
        if (key == "changePositionRate") {
            t.changePositionRate = s.Float(key, v, 0.0, 2.0);
        } else if (key == "aiColors") {
            if (!v.is_array() || v.empty()) s.Fail(key, "must be a list of one or more colours");
            // The list starts out holding the default colours; without this clear the file's
            // colours would be added to them instead of replacing them.
            t.aiColors.clear();
            // Each element is read under its own label, such as aiColors[1] for the second colour.
            for (size_t i = 0; i < v.size(); ++i) t.aiColors.push_back(s.Tint(key + "[" + std::to_string(i) + "]", v[i]));
        } else {
            s.Unknown(key, "changePositionRate, aiColors");
        }
    }
    return t;
}

OpponentTuning OpponentTuning::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "opponent.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
