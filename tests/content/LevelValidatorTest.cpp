// A level file with faults must be refused with every fault named, each in the level checker's words.
#include "LevelFixture.h"
#include <functional>

namespace {
using nlohmann::json;

// Joins the registry's names with ", " in the registry's own order, so the unknown-kind
// expectation follows the registry when a kind is added to it. An empty registry gives an empty
// string.
std::string KnownKinds(const LevelKinds& kinds) {
    std::string s;
    // The separator goes in only once s holds a name, so two names give "A, B" with no comma at
    // either end.
    for (const std::string& n : kinds.Names()) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// One row of the table below. The fault labels a failure, the function makes the level when the
// row's turn comes, and the expected lines are compared whole and in order, so an extra message
// fails the row as surely as a missing one.
struct BrokenLevel {
    const char* fault;
    // A function rather than a ready value lets a row copy the base level and edit it in several
    // statements.
    std::function<json()> text;
    std::vector<std::string> expected;
};

class LevelValidatorTest : public LevelTest {
protected:
    // Turns the level into text and loads that, so the parser is tested along with the checker.
    // The path passed here is only a label: it is the prefix the expected messages carry. The two
    // expectations tie the result together: ok, an empty problem list and a present template must
    // agree for sound and broken levels alike.
    std::vector<std::string> Check(const json& level, const LevelKinds& kinds = LevelKinds::Game()) {
        const LevelLoader loader(LevelConfig{}, kinds);
        const LevelLoader::Result r = loader.LoadText(level.dump(), "levels/000.json");
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions need a function that returns
        // void.
        EXPECT_EQ(r.ok(), r.problems.empty());
        EXPECT_EQ(bool(r.level), r.ok()) << "a level with problems gives no template";
        return Lines(r.problems);
    }
};
}  // namespace

// The ground the other tests stand on: with no message from the base level, whatever a broken
// level reports comes from what was changed in it.
TEST_F(LevelValidatorTest, TheBaseLevelIsSound) { EXPECT_EQ(Check(BaseLevel()), std::vector<std::string>{}); }

// The base level holds a Road as object 0 and a FinishSection as object 1, so what LevelWith adds
// is numbered from 2. Adding an object to the base shifts the numbers in these messages.
TEST_F(LevelValidatorTest, EachBrokenLevelIsRefusedWithItsExactMessages) {
    const BrokenLevel cases[] = {
        {"unknown kind", [] { return LevelWith({{{"kind", "Scisors"}, {"percent", 0.5}}}); },
         {"levels/000.json: object 2 (Scisors): unknown kind; known kinds: " + KnownKinds(LevelKinds::Game())}},
        {"missing setting", [] { return LevelWith({{{"kind", "BonusBox"}, {"percent", 0.5}}}); },
         {"levels/000.json: object 2 (BonusBox): missing setting 'reward'"}},
        {"unknown setting",
         [] { return LevelWith({{{"kind", "YarnLine"}, {"percent", 0.5}, {"settings", {{"cnt", 4}}}}}); },
         {"levels/000.json: object 2 (YarnLine): unknown setting 'cnt'"}},
        {"wrong type",
         [] { return LevelWith({{{"kind", "YarnLine"}, {"percent", 0.5}, {"settings", {{"count", "five"}}}}}); },
         {"levels/000.json: object 2 (YarnLine): 'count' must be a whole number"}},
        {"not a whole number",
         [] { return LevelWith({{{"kind", "YarnLine"}, {"percent", 0.5}, {"settings", {{"count", 2.5}}}}}); },
         {"levels/000.json: object 2 (YarnLine): 'count' must be a whole number"}},
        {"not one of the choices",
         [] { return LevelWith({{{"kind", "YarnLine"}, {"percent", 0.5}, {"settings", {{"color", "Pink"}}}}}); },
         {"levels/000.json: object 2 (YarnLine): 'color' must be one of Random, Blue, Red, Green"}},
        {"out of range, both ends inclusive",
         [] { return LevelWith({{{"kind", "BonusBox"}, {"percent", 0.5}, {"settings", {{"reward", 0}}}}}); },
         {"levels/000.json: object 2 (BonusBox): 'reward' must be between 1 and 1000"}},
        {"out of range, an open end",
         [] { return LevelWith({{{"kind", "Gap"}, {"from", 0.4}, {"to", 0.45}, {"settings", {{"swingTime", 0}}}}}); },
         {"levels/000.json: object 2 (Gap): 'swingTime' must be above 0"}},
        {"a list item out of range",
         [] {
             // Settings are put on the base's own finish section, hence object 1. List items count
             // from 0: 50 is in range and silent, while -3 is item 1.
             json level = BaseLevel();
             level["objects"][1]["settings"] = {{"bonusRewards", {50, -3}}};
             return level;
         },
         {"levels/000.json: object 1 (FinishSection): 'bonusRewards' item 1 must be between 1 and 1000"}},
        {"percent above 1", [] { return LevelWith({{{"kind", "YarnLine"}, {"percent", 1.2}}}); },
         {"levels/000.json: object 2 (YarnLine): 'percent' must be between 0 and 1"}},
        {"percent below 0", [] { return LevelWith({{{"kind", "Gems"}, {"percent", -0.1}}}); },
         {"levels/000.json: object 2 (Gems): 'percent' must be between 0 and 1"}},
        {"a pickup out of the runner's reach",
         [] { return LevelWith({{{"kind", "YarnLine"}, {"percent", 0.5}, {"lateral", 4}}}); },
         {"levels/000.json: object 2 (YarnLine): items 4.0 units to the side lie beyond the runner's reach (lane ±2.7)"}},
        {"no placement", [] { return LevelWith({{{"kind", "Hat"}}}); },
         {"levels/000.json: object 2 (Hat): needs 'percent' or 'position'"}},
        {"two placements", [] { return LevelWith({{{"kind", "Hat"}, {"percent", 0.5}, {"position", {0, 0, 50}}}}); },
         {"levels/000.json: object 2 (Hat): give 'percent' or 'position', not both"}},
        {"a point's field on a span", [] { return LevelWith({{{"kind", "SplitWall"}, {"from", 0.2}, {"to", 0.3}, {"percent", 0.2}}}); },
         {"levels/000.json: object 2 (SplitWall): 'percent' does not apply to a SplitWall: it runs along the path from "
          "'from' to 'to'"}},
        {"no path",
         [] {
             json level = BaseLevel();
             // Removing the whole key has its own message, apart from the one for a path that is
             // present but too short.
             level.erase("path");
             return level;
         },
         {"levels/000.json: 'path' is missing: a level needs a path of at least 2 points"}},
        {"one path point",
         [] {
             json level = BaseLevel();
             // json::array forces a list, because nlohmann's nested braces can otherwise be read
             // as an object.
             level["path"]["points"] = json::array({{{"position", {0, 0, 0}}}});
             return level;
         },
         {"levels/000.json: path: needs at least 2 points, has 1"}},
        {"a bad path point",
         [] {
             json level = BaseLevel();
             // Two numbers where three are needed. Points count from 0, so the second point is
             // named as point 1.
             level["path"]["points"][1]["position"] = {0, 50};
             return level;
         },
         {"levels/000.json: path point 1: 'position' must be 3 numbers [x, y, z], each within ±10000"}},
        {"no finish section",
         [] {
             json level = BaseLevel();
             // Erases by index and leaves the Road as object 0, so the missing finish is the only
             // fault.
             level["objects"].erase(1);
             return level;
         },
         {"levels/000.json: no FinishSection: every level ends in a finish section at percent 0"}},
        {"a jump zone without a jump pad",
         [] { return LevelWith({{{"kind", "Trigger"}, {"percent", 0.5}, {"settings", {{"tag", "Jump Zone"}}}}}); },
         {"levels/000.json: object 2 (Trigger): a 'Jump Zone' needs a JumpPad on its parent: a plain Trigger has none"}},
        {"the road runs out",
         [] {
             json level = BaseLevel();
             // Shortens the road in place and appends the second stretch, which keeps the finish
             // section at index 1. The hole from 0.4 to 0.5 is a tenth of the 100-unit path, the
             // 10.0 units of the message.
             level["objects"][0] = {{"kind", "Road"}, {"from", 0.0}, {"to", 0.4}};
             level["objects"].push_back({{"kind", "Road"}, {"from", 0.5}, {"to", 1.0}});
             return level;
         },
         {"levels/000.json: path: percent 0.400 to 0.500 (10.0 units) has neither road nor a Gap: the runner would "
          "fall there"}},
        {"road over a gap", [] { return LevelWith({{{"kind", "Gap"}, {"from", 0.4}, {"to", 0.5}}}); },
         {"levels/000.json: object 0 (Road): reaches into the Gap of object 2 (percent 0.400 to 0.500)"}},
        {"a gap too long to run",
         [] {
             json level = BaseLevel();
             level["objects"][0] = {{"kind", "Road"}, {"from", 0.0}, {"to", 0.4}};
             level["objects"].push_back({{"kind", "Road"}, {"from", 0.5}, {"to", 1.0}});
             // The same hole, now covered by a Gap as object 3, so the missing-road message stays
             // away and only the length counts: 10.0 units against 1.2 on foot.
             level["objects"].push_back({{"kind", "Gap"}, {"from", 0.4}, {"to", 0.5}, {"settings", {{"crossing", "run"}}}});
             return level;
         },
         {"levels/000.json: object 3 (Gap): a gap crossed on foot is at most 1.2 units long; this one is 10.0 (give it "
          "\"crossing\": \"swing\")"}},
        {"the finish not along +z",
         [] {
             json level = BaseLevel();
             // Points are listed from the finish back to the start. The runner goes from the last
             // point, x 0, to the first, x 100, and so arrives heading (1, 0, 0) instead of along
             // +z.
             level["path"]["points"] = json::array({{{"position", {100, 0, 0}}}, {{"position", {0, 0, 0}}}});
             return level;
         },
         {"levels/000.json: path: the runner must reach percent 0 heading along +z, where the finish section and the "
          "final roll run; it heads (1.00, 0.00, 0.00)"}},
        {"every fault at once, in file order",
         [] {
             // These become objects 2, 3 and 4, with one fault each, and one bad object does not
             // stop the check of the next.
             json level = LevelWith({{{"kind", "YarnLine"}, {"percent", 1.5}},
                                     {{"kind", "BonusBox"}, {"percent", 0.5}},
                                     {{"kind", "Road"}, {"from", 0.7}, {"to", 0.6}}});
             // Set last but reported first: the checker puts the level's own fields before its
             // objects, whatever order the test adds them in.
             level["startColor"] = "Purple";
             return level;
         },
         {"levels/000.json: 'startColor' must be one of Blue, Red, Green",
          "levels/000.json: object 2 (YarnLine): 'percent' must be between 0 and 1",
          "levels/000.json: object 3 (BonusBox): missing setting 'reward'",
          "levels/000.json: object 4 (Road): 'from' must be below 'to'"}},
    };
    for (const BrokenLevel& c : cases) {
        // Puts the row's fault into any failure below, including those raised inside Check, which
        // cannot tell the rows apart.
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(Check(c.text()), c.expected);
    }
}

TEST_F(LevelValidatorTest, TextThatIsNotALevelIsRefused) {
    const LevelLoader loader;
    // The text breaks off after the key, and the message names that key. Only the start is
    // compared; the wording after the colon is left open.
    EXPECT_THAT(Lines(loader.LoadText("{ \"path\": ", "levels/003.json").problems),
                ::testing::ElementsAre(::testing::StartsWith("levels/003.json: not valid JSON (at path): ")));
    // Valid JSON of the wrong shape: it passes the parser and is stopped by the check of the top
    // level.
    EXPECT_EQ(Lines(loader.LoadText("[1, 2]", "levels/003.json").problems),
              std::vector<std::string>{"levels/003.json: the top level must be an object with 'path' and 'objects'"});
}

TEST_F(LevelValidatorTest, KindsAddedByOtherSubsystemsAreCheckedAgainstTheirSchema) {
    // A copy, so the kind added below stays out of the game's registry; the last expectation
    // depends on that.
    LevelKinds kinds = LevelKinds::Game();
    LevelKind windmill;
    windmill.name = "Windmill";
    // The range is half open: 0 is allowed and 10 is not, which is why the test tries 10 and then
    // 9.5.
    windmill.settings = {SettingSpec::Number("speed", 2.0, "sail turns per second").AtLeast(0).Below(10)};
    windmill.build = [](const PlacedObject& o, LevelBuildContext& c) { return c.CreatePlaced(o, "Windmill"); };
    kinds.Add(windmill);

    json level = BaseLevel();
    // Five fillers take indices 2 to 6 and put the windmill at 7, so the message must count the
    // object's place in the file. Sharing one percent is no fault.
    for (int i = 0; i < 5; ++i) level["objects"].push_back({{"kind", "Gems"}, {"percent", 0.5}});
    level["objects"].push_back({{"kind", "Windmill"}, {"percent", 0.3}, {"settings", {{"speed", 10}}}});
    EXPECT_EQ(Check(level, kinds),
              std::vector<std::string>{"levels/000.json: object 7 (Windmill): 'speed' must be below 10"});

    // Edits the same level in place, so the speed alone decides between refused and sound.
    level["objects"][7]["settings"]["speed"] = 9.5;
    EXPECT_EQ(Check(level, kinds), std::vector<std::string>{});
    // Only the start of the message is matched, since it goes on to list the known kinds. The
    // single element also shows that an unknown kind's settings bring no further message.
    EXPECT_THAT(Check(level), ::testing::ElementsAre(::testing::HasSubstr("object 7 (Windmill): unknown kind")))
        << "the game's own registry does not know a kind added to a copy";
}
