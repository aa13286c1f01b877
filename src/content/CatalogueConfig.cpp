#include "CatalogueConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include "track/CollectableHat.h"
#include <algorithm>
#include <nlohmann/json.hpp>

CatalogueConfig CatalogueConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const nlohmann::json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    CatalogueConfig c;
    for (const auto& [key, value] : s.Fields()) {
        if (key != "hatsUnlockOrder") s.Unknown(key, "hatsUnlockOrder");
        if (!value->is_array() || value->size() > 100) s.Fail(key, "must be a list of up to 100 hat ids");
        for (size_t i = 0; i < value->size(); ++i) {
            const std::string field = key + "[" + std::to_string(i) + "]";
            const int id = s.Int(field, (*value)[i], CollectableHat::kFirstOfferedHat, 1000);
            if (std::find(c.hatsUnlockOrder.begin(), c.hatsUnlockOrder.end(), id) != c.hatsUnlockOrder.end()) {
                s.Fail(field, "lists hat " + std::to_string(id) + " a second time");
            }
            c.hatsUnlockOrder.push_back(id);
        }
    }
    return c;
}

CatalogueConfig CatalogueConfig::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "catalogue.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
