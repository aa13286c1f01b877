/*
 * Checks the runner's settings file from three sides: the shipped JSON against the built-in
 * defaults, deliberately damaged copies against the error text they must raise, and a tiny
 * hand-written file against the rules for notes and absent values. The damaged copies start from
 * the shipped JSON, so apart from one edit each is a complete file and the error can be pinned to
 * that edit. Changing a shipped value therefore means changing the matching default too.
 */
#include "content/RunnerTuning.h"
#include "content/StartupConfig.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

// Parses the file directly, without RunnerTuning, so a case can edit the raw JSON before the
// loader sees it. If the file cannot be opened the text is empty and json::parse throws, which
// fails the calling test.
json Shipped() {
    std::ifstream in(SKEIN_SOURCE_DIR "/assets/config/runner.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// The shipped file loads, and it is the runner the defaults describe, so every test that builds
// RunnerTuning{} plays the shipped runner.
TEST(RunnerTuningTest, ShippedFileLoadsAndMatchesTheDefaults) {
    const RunnerTuning shipped = RunnerTuning::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
    const RunnerTuning defaults;
    // Numbers are compared exactly, with no tolerance, so the file must parse to the very same
    // value as the default.
    EXPECT_EQ(shipped.maxScaleReachingTime, defaults.maxScaleReachingTime);
    EXPECT_EQ(shipped.maxScale, defaults.maxScale);
    EXPECT_EQ(shipped.movementDamp, defaults.movementDamp);
    EXPECT_EQ(shipped.health, defaults.health);
    EXPECT_EQ(shipped.shouldDie, defaults.shouldDie);
    EXPECT_EQ(shipped.emissionRate, defaults.emissionRate);
    EXPECT_EQ(shipped.maxSplinePoints, defaults.maxSplinePoints);
    EXPECT_EQ(shipped.windingsPerUnit, defaults.windingsPerUnit);
    EXPECT_EQ(shipped.octavesCount, defaults.octavesCount);
    EXPECT_EQ(shipped.bodyColors.size(), defaults.bodyColors.size());
    // A size mismatch above is reported but does not stop the test, so the shorter list bounds the
    // loop and keeps both indexes in range.
    for (size_t i = 0; i < std::min(shipped.bodyColors.size(), defaults.bodyColors.size()); ++i) {
        EXPECT_EQ(shipped.bodyColors[i], defaults.bodyColors[i]) << i;
    }
    EXPECT_EQ(shipped.boneColor, defaults.boneColor);
    EXPECT_EQ(shipped.partsGroups, defaults.partsGroups);
    for (size_t i = 0; i < shipped.parts.size(); ++i) {
        const auto &a = shipped.parts[i], &b = defaults.parts[i];
        EXPECT_EQ(a.limb, b.limb) << i;
        EXPECT_EQ(a.listenerId, b.listenerId) << i;
        EXPECT_EQ(a.isHead, b.isHead) << i;
        EXPECT_EQ(a.hasBone, b.hasBone) << i;
        EXPECT_EQ(a.firstTier, b.firstTier) << i;
        EXPECT_EQ(a.secondTier, b.secondTier) << i;
        EXPECT_EQ(a.finalTier, b.finalTier) << i;
        EXPECT_EQ(a.dependency, b.dependency) << i;
    }
}

// A broken file says which file and which field, and what a good value looks like.
TEST(RunnerTuningTest, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // Each row makes one edit. The index in a message is that of the offending entry: giving
    // parts[1] the limb Shin.L is reported at parts[1], the later of the two. Leaving 4 out of six
    // otherwise complete groups names part 4.
    const Case cases[] = {
        {"a word for a number", [](json& j) { j["maxScale"] = "big"; }, "runner.json: 'maxScale' must be a number"},
        {"no health", [](json& j) { j["health"] = 0; }, "runner.json: 'health' must be above 0"},
        {"a misspelt key", [](json& j) { j["movementDump"] = 7; }, "runner.json: 'movementDump' is not a setting here"},
        {"too few colours", [](json& j) { j["bodyColors"] = {"#ffffff", "#000000"}; }, "'bodyColors' needs at least 8 colours"},
        {"a bad colour", [](json& j) { j["boneColor"] = "white"; }, "'boneColor' must be a colour"},
        {"ten parts", [](json& j) { j["parts"].erase(j["parts"].begin()); }, "'parts' must list exactly 11 parts"},
        {"an unknown limb", [](json& j) { j["parts"][3]["limb"] = "Tail"; }, "parts[3]: 'limb' \"Tail\" is not a limb of the figure"},
        {"a limb twice", [](json& j) { j["parts"][1]["limb"] = "Shin.L"; }, "parts[1]: 'limb' \"Shin.L\" carries another part already"},
        {"a part index past 10", [](json& j) { j["parts"][0]["firstTier"] = {{11}}; }, "parts[0]: 'firstTier[0][0]' must be between 0 and 10"},
        {"a flat tier", [](json& j) { j["parts"][0]["secondTier"] = {2}; }, "parts[0]: 'secondTier[0]' must be a list of part indices"},
        {"a part setting misspelt", [](json& j) { j["parts"][2]["listnerId"] = 3; }, "parts[2]: 'listnerId' is not a setting here"},
        {"a part in no group", [](json& j) { j["partsGroups"] = {{10}, {8, 9}, {6, 7}, {5}, {2, 3}, {0, 1}}; }, "'partsGroups': part 4 is in no group"},
        {"a part in two groups", [](json& j) { j["partsGroups"][0].push_back(5); }, "'partsGroups': part 5 is in more than one group"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one edit never leaks into the next.
        json j = Shipped();
        c.breakIt(j);
        try {
            RunnerTuning::FromJsonText(j.dump(), "runner.json");
            // Reached only when the damaged text loads without throwing.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ConfigError& e) {
            // A substring match, so a row may leave out the file name or the end of the message.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // JSON cut off in the middle and a folder that does not exist must also surface as
    // ConfigError, not as the parser's own exception.
    EXPECT_THROW(RunnerTuning::FromJsonText("{\"maxScale\": ", "runner.json"), ConfigError);
    EXPECT_THROW(RunnerTuning::LoadFromFolder("/nonexistent"), ConfigError);
}

// Notes beside the values are read past, and a file may leave any value to its default.
TEST(RunnerTuningTest, NotesAreSkippedAndMissingValuesKeepTheirDefaults) {
    // Both note keys begin with an underscore, which sets them apart from a misspelt key such as
    // movementDump, which is refused. The file has no parts list, so part 10 must still be the
    // default Head.
    const RunnerTuning t = RunnerTuning::FromJsonText(R"({"_why": "notes", "maxScale": 0.3, "_maxScale": "why"})");
    EXPECT_FLOAT_EQ(t.maxScale, 0.3f);
    EXPECT_FLOAT_EQ(t.movementDamp, RunnerTuning{}.movementDamp);
    EXPECT_EQ(t.parts[10].limb, "Head");
}

}  // namespace
