// The moving hazards' and power-ups' level kinds: their faults in the checker's words, what a built
// one holds, and where the committed levels use them.
#include "LevelFixture.h"
#include "content/LevelCatalog.h"
#include "flow/LevelChoice.h"
#include "flow/LevelData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineFollower.h"
#include "track/BarrelScript.h"
#include "track/BusCarControl.h"
#include "track/BusCarFleet.h"
#include "track/NumberLabel.h"
#include "track/PowerUp.h"
#include "track/PushWall.h"
#include <fstream>
#include <map>
#include <set>

namespace {
using nlohmann::json;

// Check serves the fault table and needs only the messages. BuildLevel goes on to make the objects
// in the world, for the test that reads components. Both use the default config and the game's own
// kinds.
class MovingHazardKindsTest : public LevelTest {
protected:
    std::vector<std::string> Check(const json& level) {
        const LevelLoader loader(LevelConfig{}, LevelKinds::Game());
        return Lines(loader.LoadText(level.dump(), "levels/000.json").problems);
    }
    // Gives null when the level is refused, with the problems printed in the failure, so the
    // caller must test the pointer before use. A fatal assertion is not possible here, as the
    // function returns a value.
    GameObject* BuildLevel(const json& level) {
        const LevelLoader loader(LevelConfig{}, LevelKinds::Game());
        const LevelLoader::Result r = loader.LoadText(level.dump(), "levels/000.json");
        EXPECT_TRUE(r.ok()) << ::testing::PrintToString(Lines(r.problems));
        return r.ok() ? Instantiate(r.level) : nullptr;
    }
    // Barrel B is kept at 0.3 to 0.5 so that a row can spoil barrel A or the trigger alone. The
    // trigger is measured from the start of the run while the other values are percents, which
    // fall from 1 to 0: a trigger of 0.1 lies at percent 0.9.
    static json Barrels(double aStart, double aStop, double trigger) {
        return {{"kind", "RollingBarrels"},
                {"settings", {{"aStart", aStart}, {"bStart", 0.3}, {"aStop", aStop}, {"bStop", 0.5}, {"triggerPosition", trigger}}}};
    }
};
}  // namespace

TEST_F(MovingHazardKindsTest, FaultsAreNamedByObjectAndField) {
    struct Case {
        json object;
        std::vector<std::string> expected;
    };
    // A target is an index into the level's objects, and the trigger itself counts: two base
    // objects plus this one give the range 0 to 2. For the barrels, the trigger lies at 0.9, so a
    // start or stop of 0.95 is a place the runner has already passed.
    const Case cases[] = {
        {{{"kind", "TriggerEvent"}, {"percent", 0.5}, {"settings", {{"target", 9}, {"event", "Open"}}}},
         {"levels/000.json: object 2 (TriggerEvent): 'target' 9 is not an object of this level (0 to 2)"}},
        {{{"kind", "TriggerEvent"}, {"percent", 0.5}, {"settings", {{"target", 0}, {"event", "Open"}}}},
         {"levels/000.json: object 2 (TriggerEvent): object 0 is a Road, which has no operation a trigger fires"}},
        {{{"kind", "TriggerEvent"}, {"percent", 0.5}, {"settings", {{"target", 2}, {"event", "Fly"}}}},
         {"levels/000.json: object 2 (TriggerEvent): 'event' must be one of StartRolling, Open, Close, Shoot, CameraOn, "
          "CameraOff, UpdateColors, UpdateValue, UpdateColor"}},
        {Barrels(0.95, 0.5, 0.1),
         {"levels/000.json: object 2 (RollingBarrels): barrel A starts at or before its trigger (percent 0.900): the "
          "runner would meet it before it rolls"}},
        {Barrels(0.2, 0.95, 0.1),
         {"levels/000.json: object 2 (RollingBarrels): 'aStop' lies behind the trigger (percent 0.900): the barrel would "
          "roll past the runner's start of it"}},
        {{{"kind", "PushWall"}, {"percent", 0.5}, {"settings", {{"amount", 301}}}},
         {"levels/000.json: object 2 (PushWall): 'amount' must be between 0 and 300"}},
        {{{"kind", "PowerUp"}, {"percent", 0.5}, {"settings", {{"type", "Speed"}}}},
         {"levels/000.json: object 2 (PowerUp): 'type' must be one of Fever, Magnet, Shield, Slowmo, Key"}},
        {{{"kind", "Traffic"}, {"percent", 0.5}, {"settings", {{"length", 5}}}},
         {"levels/000.json: object 2 (Traffic): 'length' must be between 20 and 400"}},
    };
    // Each object is added alone to a fresh base level, so it is object 2 throughout. The dump
    // tells which row failed, as the rows have no names.
    for (const Case& c : cases) EXPECT_EQ(Check(LevelWith({c.object})), c.expected) << c.object.dump();
    // A trigger aimed at an operation its target has is sound.
    EXPECT_EQ(Check(LevelWith({{{"kind", "Cannon"}, {"percent", 0.5}, {"lateral", 5.5}},
                               {{"kind", "TriggerEvent"}, {"percent", 0.7}, {"settings", {{"target", 2}, {"event", "Shoot"}}}}})),
              std::vector<std::string>{});
}

TEST_F(MovingHazardKindsTest, BuiltKindsHoldWhatTheirSettingsSay) {
    // The order matters: these become objects 2 to 5, and the checks below fetch them by those
    // numbers.
    GameObject* level = BuildLevel(LevelWith({
        {{"kind", "PushWall"}, {"percent", 0.5}, {"settings", {{"amount", 45}, {"color", "Green"}}}},
        {{"kind", "PowerUp"}, {"percent", 0.6}, {"lateral", 1.8}, {"settings", {{"type", "Slowmo"}}}},
        {{"kind", "Traffic"}, {"percent", 0.4}, {"settings", {{"length", 100}}}},
        Barrels(0.2, 0.5, 0.1),
    }));
    // Fatal, because the child lookup below goes straight through this pointer.
    ASSERT_NE(level, nullptr);
    Frames(2);
    // The built level has one child per object in file order, so a child's number is the object's
    // index, with the road at 0 and the finish section at 1.
    auto child = [&](int i) -> GameObject& { return level->transform().GetChild(i)->gameObject(); };
    const PushWall* wall = child(2).GetComponent<PushWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->startAmount, 45);
    EXPECT_EQ(wall->myColor, Colors::Green);
    // The label is checked apart from the amount, since it is what the player reads.
    EXPECT_EQ(wall->myText->shown(), 45);
    EXPECT_EQ(child(2).layer, PushWall::kPushLayer);
    EXPECT_EQ(child(3).tag, "Powerup");
    EXPECT_EQ(child(3).GetComponent<PowerUp>()->type, PowerUps::Slowmo);
    const BusCarFleet* fleet = child(4).GetComponent<BusCarFleet>();
    ASSERT_EQ(fleet->cars().size(), 3u) << "100 units of road: three cars";
    for (const BusCarControl* car : fleet->cars()) {
        // The tag and the obstacle data sit on the car's first child, not on the object that
        // carries BusCarControl.
        EXPECT_EQ(car->gameObject().transform().GetChild(0)->gameObject().tag, "Obstacle");
        EXPECT_NE(car->gameObject().transform().GetChild(0)->gameObject().GetComponent<ObstacleData>(), nullptr);
    }
    const BarrelScript* barrels = child(5).GetComponent<BarrelScript>();
    // Still at its start percent after two frames: the barrel waits until its trigger is reached.
    EXPECT_NEAR(barrels->barrelA->percent(), 0.2, 1e-6);
    // Percent 0.9 on a path where z is 100 times (1 - percent) gives z 10.
    EXPECT_NEAR(barrels->trigger->transform().position().z, 10.0f, 0.01f) << "at percent 1 - 0.1 of the 100-unit path";
}

// Every moving hazard and every power-up is met in at least two committed levels, and the catalogue of
// forty plays in order: each template once, the first thirty as before, then the ten that teach these.
TEST_F(MovingHazardKindsTest, TheCommittedLevelsTeachEveryKindAndPlayInOrder) {
    // Maps a kind to the templates that hold it. A set, so three walls in one level count as one
    // level.
    std::map<std::string, std::set<int>> levelsOf;
    int count = 0;
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.json", i);
        std::ifstream in(kAssets / "levels" / name);
        // Stops at the first number without a file. A hole in the numbering therefore ends the
        // scan early and shows as a wrong count below.
        if (!in) break;
        ++count;
        const json level = json::parse(in);
        for (const json& o : level["objects"]) {
            std::string kind = o["kind"];
            // Power-ups are counted by type, under keys such as "PowerUp:Fever". The committed
            // files must write the type out, since reading a missing key from a const json is
            // undefined.
            if (kind == "PowerUp") kind += ":" + o["settings"]["type"].get<std::string>();
            levelsOf[kind].insert(i);
        }
    }
    // Fatal, as the expectations after it are written for exactly forty templates.
    ASSERT_EQ(count, 40);
    for (const char* kind : {"PushWall", "RollingBarrels", "BrickCluster", "Traffic", "Cannon", "RotateByY", "RoundSpiral",
                             "Grass", "TriggerEvent", "PowerUp:Fever", "PowerUp:Magnet", "PowerUp:Shield", "PowerUp:Slowmo",
                             "PowerUp:Key", "ScissorHandler", "Scrissor", "NeedlesHandler", "Neadles", "FireWallConfigurator",
                             "SawHandler", "WrBallHandler", "Hammer", "FallingBlades", "FanHandler", "SweaterHandler"}) {
        // Looking up a kind that was never met adds an empty set, so it fails here with size 0
        // instead of throwing.
        EXPECT_GE(levelsOf[kind].size(), 2u) << kind;
    }
    // The new templates each open with the one thing they teach.
    const std::pair<int, const char*> teaches[] = {{30, "PushWall"}, {31, "RollingBarrels"}, {32, "BrickCluster"},
                                                   {33, "Traffic"},  {34, "PowerUp:Magnet"}, {35, "RotateByY"},
                                                   {36, "PowerUp:Fever"}, {37, "PowerUp:Shield"}, {38, "PowerUp:Slowmo"}};
    for (const auto& [index, kind] : teaches) {
        EXPECT_TRUE(levelsOf[kind].count(index)) << "template " << index << " teaches " << kind;
        // Templates 30 to 33 must also be the first of the new ones to show their kind: 33 is
        // compared with 30, 31 and 32, while 30 has none before it. Later templates may teach
        // something already seen.
        if (index <= 33) {
            for (int earlier = 30; earlier < index; ++earlier) EXPECT_FALSE(levelsOf[kind].count(earlier)) << kind;
        }
    }
    // The first forty levels use the template of their own number, so none is skipped or repeated.
    for (int level = 0; level < count; ++level) {
        EXPECT_EQ(LevelChoice::For(level, false, 0, count, 5).templateIndex, level) << "LEVEL " << level;
    }
    // After that the last twenty repeat: level 40 takes template 20, 59 takes 39, and 60 is back
    // at 20.
    EXPECT_EQ(LevelChoice::For(40, false, 0, count, 5).templateIndex, 20) << "then the loop from 20";
    EXPECT_EQ(LevelChoice::For(59, false, 0, count, 5).templateIndex, 39);
    EXPECT_EQ(LevelChoice::For(60, false, 0, count, 5).templateIndex, 20);
}
