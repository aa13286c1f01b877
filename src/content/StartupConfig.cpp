/*
 * Turns the text of startup.json into a StartupConfig. LoadFromFolder reads the file and passes
 * its text and label to FromJsonText, which walks the fields and fills a struct that starts at its
 * defaults. A field left out therefore keeps its default, while an unknown key or a value outside
 * its range is reported through ConfigSection under its own name.
 */
#include "StartupConfig.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

StartupConfig StartupConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const nlohmann::json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    StartupConfig c;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "isAbTest") {
            c.isAbTest = s.Bool(key, *value);
        } else if (key == "defaultValue") {
            c.defaultValue = s.Int(key, *value, 0, 1000);
        } else if (key == "loadingSceneId") {
            // The first scene hands over to the loading scene (3) or straight to a main scene (1, 2);
            // 0 would load the first scene again, for ever.
            c.loadingSceneId = s.Int(key, *value, 1, 3);
        } else if (key == "combineAllVariants") {
            c.combineAllVariants = s.Bool(key, *value);
        } else if (key == "analyticsAbTest") {
            c.analyticsAbTest = s.Bool(key, *value);
        } else if (key == "analyticsDefaultSceneId") {
            // The loading scene opens a main game scene: group A's (1) or group B's (2).
            c.analyticsDefaultSceneId = s.Int(key, *value, 1, 2);
        } else if (key == "testProjectId") {
            c.testProjectId = s.Text(key, *value);
        } else if (key == "group") {
            c.group = s.Text(key, *value);
            // Text puts no limit on the string, so the group is tested here: "a" or "AB" fails,
            // while "" passes and equals leaving the field out.
            if (!c.group.empty() && c.group != "A" && c.group != "B") {
                s.Fail(key, "must be \"A\", \"B\" or \"\" (the A/B test decides), not \"" + c.group + "\"");
            }
        } else {
            // A new field needs a branch above and its name in this list.
            s.Unknown(key, "isAbTest, defaultValue, loadingSceneId, combineAllVariants, analyticsAbTest, "
                           "analyticsDefaultSceneId, testProjectId, group");
        }
    }
    return c;
}

StartupConfig StartupConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const auto file = folder / "startup.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
