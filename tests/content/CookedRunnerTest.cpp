// The runner's cooked yarn: what `skein --cook-runner` winds, the file the game ships, and its reader.
#include "content/ContentProblem.h"
#include "content/CookedRunner.h"
#include "content/CookerSettings.h"
#include "content/RunnerCook.h"
#include "content/RunnerFigure.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/time/MainLoop.h"
#include "platform/time/Time.h"
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

const std::filesystem::path kAssets = std::filesystem::path(SKEIN_SOURCE_DIR) / "assets";

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const CookedRunner& Shipped() {
    static const CookedRunner yarn = CookedRunner::LoadFile(CookedRunner::FileIn(kAssets)).value();
    return yarn;
}

// The shipped file is exactly what cooking with the shipped settings writes, byte for byte, and says
// which settings those were: a changed cooker.json or cooker shows here until the yarn is cooked again.
TEST(CookedRunnerTest, TheShippedYarnIsWhatCookingAgainWrites) {
    const CookerSettings settings = CookerSettings::LoadFromFolder(kAssets / "config");
    EXPECT_EQ(Shipped().cooker, settings);
    EXPECT_EQ(Shipped().source, "runner/cooked.json");
    const std::string cooked = RunnerCook::Cook(settings).ToText();
    EXPECT_TRUE(cooked == ReadBytes(CookedRunner::FileIn(kAssets))) << "cook it again: skein --cook-runner assets/runner/cooked.json";
    EXPECT_EQ(RunnerCook::Cook(settings).ToText(), cooked) << "the same settings wind the same yarn";
}

// Every point lies on its limb's surface with its normal pointing out, and each path runs from its
// limb's start to its end, a little further at every point.
TEST(CookedRunnerTest, EveryPointLiesOnItsLimbFromStartToEnd) {
    for (const RunnerFigure::Limb& limb : RunnerFigure::Limbs()) {
        SCOPED_TRACE(limb.name);
        const std::vector<CookedRunner::Point>* points = Shipped().Find(limb.name);
        ASSERT_NE(points, nullptr);
        const Vector3 middle = limb.middle();
        const float halfLength = 0.5f * limb.length();
        const float direction = limb.runsUp() ? 1.0f : -1.0f;
        for (size_t k = 0; k < points->size(); ++k) {
            const CookedRunner::Point& p = (*points)[k];
            const Vector3 d = p.position - middle;
            // The surface: an elliptic rod along y, or the ellipsoid of the ball.
            const float ex = d.x / limb.radiusX, ez = d.z / limb.radiusZ, ey = d.y / halfLength;
            const float surface = limb.ball ? std::sqrt(ex * ex + ey * ey + ez * ez) : std::sqrt(ex * ex + ez * ez);
            EXPECT_NEAR(surface, 1.0f, 0.02f) << "point " << k;
            EXPECT_LE(std::fabs(d.y), halfLength + 1e-3f) << "point " << k;
            EXPECT_GT(Vector3::Dot(p.normal, Vector3(d.x, limb.ball ? d.y : 0.0f, d.z)), 0.0f) << "point " << k;
            if (k > 0) {
                EXPECT_GT((p.position.y - (*points)[k - 1].position.y) * direction, 0.0f) << "point " << k;
            }
        }
        // One turn of yarn climbs 1/12 unit: the path starts and ends within a turn of the limb's ends.
        EXPECT_NEAR(points->front().position.y, limb.from.y, 0.09f);
        EXPECT_NEAR(points->back().position.y, limb.to.y, 0.09f);
    }
}

// Halving keeps every other point of the wound path; the cook gives the engine back as it found it.
TEST(CookedRunnerTest, HalvingKeepsEveryOtherPointAndTheEngineIsGivenBack) {
    MainLoop& loop = MainLoop::Get();
    IPhysicsStep* const physics = loop.physics();
    loop.SetPhysics(nullptr);
    Time::SetTimeScale(0.5f);
    const bool sync = Physics::autoSyncTransforms();
    Physics::SetAutoSyncTransforms(false);

    CookerSettings whole;
    whole.halvePoints = false;
    const CookedRunner full = RunnerCook::Cook(whole);
    EXPECT_EQ(loop.physics(), nullptr);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(Physics::autoSyncTransforms());
    EXPECT_TRUE(World::Get().objects().empty());
    loop.SetPhysics(physics);
    Time::SetTimeScale(1.0f);
    Physics::SetAutoSyncTransforms(sync);

    for (const CookedRunner::Part& part : Shipped().parts) {
        SCOPED_TRACE(part.limb);
        const std::vector<CookedRunner::Point>& all = *full.Find(part.limb);
        ASSERT_EQ(part.points.size(), (all.size() + 1) / 2);
        for (size_t k = 0; k < part.points.size(); ++k) {
            EXPECT_NEAR(Vector3::Distance(part.points[k].position, all[2 * k].position), 0.0f, 1e-4f) << k;
        }
    }
}

// The text is read back to the same points (to its four decimals) and written again to the same bytes.
TEST(CookedRunnerTest, TheTextReadsBackToTheSameYarn) {
    const std::string text = Shipped().ToText();
    const CookedRunner again = CookedRunner::FromJsonText(text, "runner/cooked.json");
    EXPECT_EQ(again.ToText(), text);
    EXPECT_EQ(again.pointCount(), Shipped().pointCount());
    EXPECT_FALSE(CookedRunner::LoadFile(kAssets / "runner" / "no-such-file.json").has_value()) << "no file: nothing, no error";
}

// A file that is there but cannot be used names the file, the part and the point at fault.
TEST(CookedRunnerTest, ABrokenFileNamesThePartAndThePoint) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown limb", [](json& j) { j["parts"][3]["limb"] = "Tail"; }, "parts[3]: 'limb' \"Tail\" is not a limb of the runner"},
        {"a limb twice", [](json& j) { j["parts"][1]["limb"] = "Shin.L"; }, "parts[1]: 'limb' \"Shin.L\" comes twice"},
        {"a limb left out", [](json& j) { j["parts"].erase(10); }, "'parts' has no yarn for \"Head\""},
        {"three numbers", [](json& j) { j["parts"][2]["points"][5] = {1, 2, 3}; }, "parts[2]: 'points[5]' must be six numbers"},
        {"a point far off", [](json& j) { j["parts"][0]["points"][0][1] = 1e6; }, "parts[0]: 'points[0]' must be"},
        {"a word for a number", [](json& j) { j["parts"][0]["points"][0][0] = "x"; }, "parts[0]: 'points[0]' must be a number"},
        {"no normal", [](json& j) { j["parts"][4]["points"][2] = {0, 0, 0, 0, 0, 0}; }, "parts[4]: 'points[2]' has no unit normal"},
        {"one point", [](json& j) { j["parts"][6]["points"] = {{0, 0, 0, 1, 0, 0}}; }, "parts[6]: 'points' must be a list of 2 to"},
        {"no points", [](json& j) { j["parts"][6].erase("points"); }, "parts[6]: 'points' must be a list"},
        {"a misspelt key", [](json& j) { j["parts"][0]["pionts"] = json::array(); }, "parts[0]: 'pionts' is not a setting here"},
        {"no parts", [](json& j) { j.erase("parts"); }, "'parts' must be a list"},
        {"a bad setting", [](json& j) { j["cooker"]["rotationSpeed"] = 0; }, "cooker: 'rotationSpeed' must be"},
    };
    const json shipped = json::parse(Shipped().ToText());
    for (const Case& c : cases) {
        json j = shipped;
        c.breakIt(j);
        try {
            CookedRunner::FromJsonText(j.dump(), "runner/cooked.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.problem().file, "runner/cooked.json") << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(CookedRunner::FromJsonText("{\"parts\": [", "runner/cooked.json"), ConfigError);
}

// The shipped cooker settings are the defaults; a bad one names its field.
TEST(CookedRunnerTest, CookerSettingsAreCheckedByField) {
    EXPECT_EQ(CookerSettings::LoadFromFolder(kAssets / "config"), CookerSettings{});
    const std::pair<const char*, const char*> cases[] = {
        {R"({"rotationSpeed": 20000})", "config/cooker.json: 'rotationSpeed' must be"},
        {R"({"heightSpeed": -1})", "config/cooker.json: 'heightSpeed' must be"},
        {R"({"halvePoints": 1})", "config/cooker.json: 'halvePoints' must be true or false"},
        {R"({"pointDistanse": 0.1})", "config/cooker.json: 'pointDistanse' is not a setting here"},
    };
    for (const auto& [text, message] : cases) {
        try {
            CookerSettings::FromJsonText(text, "config/cooker.json");
            ADD_FAILURE() << text << ": accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << ": " << e.what();
        }
    }
}

}  // namespace
