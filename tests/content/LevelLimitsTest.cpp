// The limits of a level file: past them a level is a slip, refused quickly before anything is built.
#include "LevelFixture.h"
#include <fmt/format.h>

namespace {
using nlohmann::json;

// Feeds the loader levels that each break one limit and expects a matching message among the
// problems returned. Small builder functions vary the base level, the value list pairs each result
// with its message, and one parameterised test runs them all through LoadText without ever
// instantiating a level. A last test takes a path just under the length limit and expects no
// problems.
struct Limit {
    const char* what;
    json level;
    // Only the start of the message, so a case may leave out the tail.
    const char* expected;
};

// A straight path from z = length to z = 0 with road and finish along it.
json Straight(double length) {
    json level = LevelTest::BaseLevel();
    // json::array keeps the outer braces a list; each inner pair of a name and a value becomes an
    // object.
    level["path"]["points"] = json::array({{{"position", {0, 0, length}}}, {{"position", {0, 0, 0}}}});
    return level;
}

// A linear path zigzagging between x = ±9000, `count` points, each leg about 18 000 units.
json Zigzag(int count) {
    json level = LevelTest::BaseLevel();
    level["path"]["points"] = json::array();
    // Both x values stay within ±10000, so it is the length that fails: 18 points make 17 legs, 17
    // × 18000 = 306000, and 500 points make 499 legs, 8982000.
    for (int i = count - 1; i >= 0; --i) level["path"]["points"].push_back({{"position", {i % 2 == 0 ? -9000 : 9000, 0, i}}});
    return level;
}

json WithPoints(int count) {
    json level = LevelTest::BaseLevel();
    level["path"]["points"] = json::array();
    // Points stand one unit apart, so 501 of them span just 500 units and break the point limit
    // but not the length limit.
    for (int i = count - 1; i >= 0; --i) level["path"]["points"].push_back({{"position", {0, 0, i}}});
    return level;
}

json WithObjects(int count) {
    json level = LevelTest::BaseLevel();
    // These come on top of the base level's road and finish: 499 here makes 501.
    for (int i = 0; i < count; ++i) level["objects"].push_back({{"kind", "Gems"}, {"percent", 0.5}});
    return level;
}

json WithObject(json object) {
    json level = LevelTest::BaseLevel();
    level["objects"].push_back(std::move(object));
    return level;
}

class LevelLimitsTest : public LevelTest, public ::testing::WithParamInterface<Limit> {};

TEST_P(LevelLimitsTest, RefusesALevelPastItsLimits) {
    const LevelLoader loader;
    const LevelLoader::Result r = loader.LoadText(GetParam().level.dump(), "levels/000.json");
    EXPECT_FALSE(r.ok());
    // Looks for one matching line, so a level may report other problems beside it.
    EXPECT_THAT(Lines(r.problems), ::testing::Contains(::testing::StartsWith(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LevelLimitsTest,
    ::testing::Values(
        // Once passed the checker and broke the physics in play.
        Limit{"long path", Zigzag(18), "levels/000.json: path: the path is 306000 units long; a level's path is at most 3000"},
        // Once took gigabytes and tens of seconds to check.
        Limit{"very long path", Zigzag(500), "levels/000.json: path: the path is 8982000 units long"},
        Limit{"just too long", Straight(3001), "levels/000.json: path: the path is 3001 units long"},
        Limit{"points", WithPoints(501), "levels/000.json: path: has 501 points; a level's path has at most 500"},
        Limit{"objects", WithObjects(499), "levels/000.json: 501 objects; a level holds at most 500"},
        Limit{"far point", Straight(2e4), "levels/000.json: path point 0: 'position' must be 3 numbers [x, y, z], each within ±10000"},
        Limit{"far position", WithObject({{"kind", "Gems"}, {"position", {0, 0, 1e5}}}),
              "levels/000.json: object 2 (Gems): 'position' must be 3 numbers [x, y, z], each within ±10000"},
        Limit{"far lateral", WithObject({{"kind", "Gems"}, {"percent", 0.5}, {"lateral", 1e6}}),
              "levels/000.json: object 2 (Gems): 'lateral' must be between -100 and 100"},
        Limit{"huge setting", WithObject({{"kind", "Gems"}, {"percent", 0.5}, {"settings", {{"count", 1e12}}}}),
              "levels/000.json: object 2 (Gems): 'count' must be between 1 and 60"},
        Limit{"huge sample rate", [] {
                  json l = LevelTest::BaseLevel();
                  l["path"]["sampleRate"] = 1e10;
                  return l;
              }(),
              "levels/000.json: path: 'sampleRate' must be between 1 and 100"}),
    [](const ::testing::TestParamInfo<Limit>& info) {
        std::string name = info.param.what;
        // GoogleTest allows only letters, digits and underscores in a parameterised test's name,
        // so "long path" becomes "long_path".
        for (char& c : name) c = c == ' ' ? '_' : c;
        return name;
    });

TEST_F(LevelTest, ALevelAtItsLimitsIsAccepted) {
    // One unit under the 3000 limit, where the "just too long" case is one unit over.
    json level = Straight(2999);
    const LevelLoader loader;
    const LevelLoader::Result r = loader.LoadText(level.dump(), "levels/000.json");
    EXPECT_EQ(Lines(r.problems), std::vector<std::string>{});
}
}  // namespace
