// Swing gaps and jump pads as level files place them: what they build for the runner's contacts, and
// how a misplaced one is refused.
#include "LevelFixture.h"
#include "body/SwingRope.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "track/JumpPad.h"
#include <fmt/format.h>
#include <fstream>

namespace {
using nlohmann::json;

// The fixture's 100-unit path (percent p at z 100 (1 − p)) with road around a gap at 0.4–0.5
// (z 50–60) and these objects after the four.
json GapLevel(const json& gap, std::initializer_list<json> more = {}) {
    // Gives fixed numbers the tests rely on: road before the gap is 0, the finish section 1, road
    // after it 2, the gap object 3, and the extra objects start at 4.
    json level = LevelTest::BaseLevel();
    // Percent falls along the run, so 0.5 to 1.0 is the stretch the runner covers first. Replacing
    // the base's full road avoids the fault of a road reaching into the gap.
    level["objects"][0] = {{"kind", "Road"}, {"from", 0.5}, {"to", 1.0}};
    level["objects"].push_back({{"kind", "Road"}, {"from", 0.0}, {"to", 0.4}});
    level["objects"].push_back(gap);
    for (const json& o : more) level["objects"].push_back(o);
    return level;
}

// Check is for levels that should be refused, Spawn for those that should be built. Both use the
// one loader, so a test can read the distances it expects from the same config that built the
// level.
class SwingKindsTest : public LevelTest {
protected:
    LevelLoader loader;
    GameObject* root = nullptr;

    std::vector<std::string> Check(const json& level) { return Lines(loader.LoadText(level.dump(), "levels/014.json").problems); }
    // Returns void so that ASSERT can stop it before a refused level's data is used. Loading and
    // the check of the built level are separate steps, and a level must pass both before it is put
    // into the world.
    void Spawn(const json& level) {
        const LevelLoader::Result r = loader.LoadText(level.dump(), "levels/014.json");
        ASSERT_EQ(Lines(r.problems), std::vector<std::string>{});
        EXPECT_EQ(Lines(loader.CheckBuilt(*r.data)), std::vector<std::string>{});
        root = Instantiate(r.level, nullptr);
        Frames(1);
    }
    // Takes the object's index in the level file. Valid only after Spawn has set the root.
    GameObject& Child(int i) const { return root->transform().GetChild(i)->gameObject(); }
    // Searches depth first, starting with the object itself, and returns the first match or null.
    // Tests therefore need not know how deep a kind nests its trigger.
    static GameObject* Find(GameObject& go, const std::string& tag) {
        if (go.tag == tag) return &go;
        for (Transform* child : go.transform().children()) {
            if (GameObject* found = Find(child->gameObject(), tag)) return found;
        }
        return nullptr;
    }
};

TEST_F(SwingKindsTest, ASwingGapPlacesItsTriggerHangPointLandingAndTime) {
    Spawn(GapLevel({{"kind", "SwingGap"}, {"from", 0.4}, {"to", 0.5},
                    {"settings", {{"trigger", 0.51}, {"landing", 0.37}, {"hangHeight", 10}, {"swingTime", 1.4}}}}));
    GameObject* trigger = Find(Child(3), "Swing Trigger");
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(trigger->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(trigger->GetComponent<Collider>()->isTrigger);
    // Percent 0.51 is z 49, one unit before the gap's near edge at z 50.
    EXPECT_NEAR(trigger->transform().position().z, 49.0f, 1e-3f);
    // The search begins at the trigger and goes up, the way from a touched collider to its rope.
    const SwingRope* rope = trigger->GetComponentInParent<SwingRope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_FLOAT_EQ(rope->landingPoint, 0.37f);
    EXPECT_FLOAT_EQ(rope->swingTime, 1.4f);
    ASSERT_TRUE(rope->hangPoint);
    const Vector3 hang = rope->hangPoint->transform().position();
    // The gap spans z 50 to 60, so its middle is 55. The hang point follows the gap and not the
    // trigger at 49 or the landing at 63.
    EXPECT_NEAR(hang.z, 55.0f, 1e-3f) << "over the gap's middle";
    EXPECT_NEAR(hang.y, 10.0f, 1e-3f);
}

TEST_F(SwingKindsTest, ASwingGapWithoutSettingsTakesTheConfigDistancesAndSwingSpeed) {
    Spawn(GapLevel({{"kind", "SwingGap"}, {"from", 0.4}, {"to", 0.5}}));
    const LevelConfig& c = loader.config();
    const SwingRope* rope = Find(Child(3), "Swing Trigger")->GetComponent<SwingRope>();
    // The distance is in units and counts back from the near edge at z 50.
    EXPECT_NEAR(Find(Child(3), "Swing Trigger")->transform().position().z, 50.0f - c.swingTriggerDistance, 1e-3f);
    // On a 100-unit path a distance becomes a percent by dividing by 100. It is subtracted because
    // percent falls as the runner moves on, from the far edge at 0.4.
    EXPECT_NEAR(rope->landingPoint, 0.4f - c.swingLandingDistance / 100.0f, 1e-5f);
    // The swing covers the 10 units of the gap plus the run-up and the landing distance, and the
    // time is that length over the speed. A longer gap therefore takes longer instead of going
    // faster.
    EXPECT_NEAR(rope->swingTime, (10.0f + c.swingTriggerDistance + c.swingLandingDistance) / c.swingSpeed, 1e-4f);
    EXPECT_NEAR(rope->hangPoint->transform().position().y, c.swingHangHeight, 1e-3f);
}

TEST_F(SwingKindsTest, AJumpPadLaunchesFromItsZoneToItsTarget) {
    // The gap is object 3 and the pad object 4. The gap must say it is crossed by a jump, since
    // one crossed on foot may be only 1.2 units long.
    Spawn(GapLevel({{"kind", "Gap"}, {"from", 0.4}, {"to", 0.5}, {"settings", {{"crossing", "jump"}}}},
                   {{{"kind", "JumpPad"}, {"percent", 0.55}, {"lateral", 1.5}, {"settings", {{"target", 0.3}}}}}));
    GameObject& padObject = Child(4);
    GameObject* zone = Find(padObject, "Jump Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->GetComponent<Collider>()->isTrigger);
    // The pad's percent 0.55 puts the zone at z 45, five units before the gap.
    EXPECT_NEAR(zone->transform().position().z, 45.0f, 1e-3f);
    const JumpPad* pad = zone->transform().parent()->gameObject().GetComponent<JumpPad>();
    ASSERT_NE(pad, nullptr) << "the runner finds the pad on the zone's parent";
    EXPECT_FLOAT_EQ(pad->targetPercent, 0.3f);
    // Target percent 0.3 is z 70, ten units past the gap's far edge at 60.
    EXPECT_NEAR(pad->taregtPosition.z, 70.0f, 1e-3f);
    EXPECT_NEAR(pad->taregtPosition.x, 1.5f, 1e-3f) << "in the pad's lane";
    EXPECT_NEAR(pad->taregtPosition.y, 0.0f, 1e-3f) << "on the road";
    const Animator* bounce = zone->GetComponent<Animator>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_FALSE(bounce->enabled()) << "the runner switches it on as it takes off";
}

TEST_F(SwingKindsTest, MisplacedSwingsAndPadsAreRefusedByName) {
    // The gap stays at 0.4 to 0.5 and only the settings vary. Rows about pads pass an empty
    // object, which leaves a sound swing with default distances, so the pad is the one fault.
    const auto swing = [](json settings) { return json{{"kind", "SwingGap"}, {"from", 0.4}, {"to", 0.5}, {"settings", settings}}; };
    struct Case {
        const char* fault;
        json level;
        std::vector<std::string> expected;
    };
    // Later on the path means a smaller percent. A landing at 0.55 comes before a trigger at 0.52,
    // a trigger at 0.45 is already over the gap, and a landing at 0.42 is still short of 0.4. The
    // last pad names no target: from 0.05 only 5 units of path remain, fewer than the default jump
    // needs.
    const Case cases[] = {
        {"landing before the trigger", GapLevel(swing({{"trigger", 0.52}, {"landing", 0.55}})),
         {"levels/014.json: object 3 (SwingGap): 'landing' must lie after the trigger"}},
        {"trigger over the gap", GapLevel(swing({{"trigger", 0.45}})),
         {"levels/014.json: object 3 (SwingGap): 'trigger' must lie before the gap (at percent 0.50000 or above)"}},
        {"landing in the gap", GapLevel(swing({{"landing", 0.42}})),
         {"levels/014.json: object 3 (SwingGap): 'landing' must lie past the gap, on road (at percent 0.40000 or below)"}},
        {"a pad aiming backward",
         GapLevel(swing(json::object()), {{{"kind", "JumpPad"}, {"percent", 0.7}, {"settings", {{"target", 0.8}}}}}),
         {"levels/014.json: object 4 (JumpPad): 'target' must lie after the pad"}},
        {"a pad placed by position", GapLevel(swing(json::object()), {{{"kind", "JumpPad"}, {"position", {0, 0, 20}}}}),
         {"levels/014.json: object 4 (JumpPad): a JumpPad is placed by 'percent': its target is a percent further along "
          "the path"}},
        {"a pad whose default target is past the end", GapLevel(swing(json::object()), {{{"kind", "JumpPad"}, {"percent", 0.05}}}),
         {"levels/014.json: object 4 (JumpPad): the jump would land past the path's end (percent 0)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.level), c.expected) << c.fault;
}

// The committed campaign: swings and pads in many levels, each met first in a level that has it without
// the other, and none in the race levels, whose opponent runs the same path.
TEST(CampaignTest, SwingsAndPadsAreTaughtOneAtATimeAndThenRecur) {
    // -1 stands for "not met yet", which index 0 could not, as it is a real template.
    int swingLevels = 0, padLevels = 0, firstSwing = -1, firstPad = -1;
    std::vector<std::pair<int, int>> kinds;  // per template: swing gaps, jump pads
    for (int i = 0; i < 30; ++i) {
        const std::string name = fmt::format("{:03}.json", i);
        std::ifstream in(kAssets / "levels" / name);
        // Fatal, so a missing file ends the test and the list of counts stays in step with the
        // template numbers.
        ASSERT_TRUE(in) << name;
        const json level = json::parse(in);
        int swings = 0, pads = 0;
        for (const json& o : level["objects"]) {
            swings += o["kind"] == "SwingGap" ? 1 : 0;
            pads += o["kind"] == "JumpPad" ? 1 : 0;
        }
        kinds.emplace_back(swings, pads);
        // Set once, at the lowest template number that has a swing gap.
        if (swings > 0 && firstSwing < 0) firstSwing = i;
        if (pads > 0 && firstPad < 0) firstPad = i;
        swingLevels += swings > 0 ? 1 : 0;
        padLevels += pads > 0 ? 1 : 0;
    }
    EXPECT_GE(swingLevels, 10);
    EXPECT_GE(padLevels, 6);
    // These two must come before the lookups below: a -1 cast to size_t would index far past the
    // end of the list.
    ASSERT_GE(firstSwing, 0);
    ASSERT_GE(firstPad, 0);
    // Only the first swing level must be free of pads, and the first pad level free of swings;
    // later levels may mix them.
    EXPECT_EQ(kinds[static_cast<size_t>(firstSwing)].second, 0) << "the first swing level has no pad";
    EXPECT_EQ(kinds[static_cast<size_t>(firstPad)].first, 0) << "the first pad level has no swing";
    for (const int race : {9, 19, 29}) {
        EXPECT_EQ(kinds[static_cast<size_t>(race)], std::make_pair(0, 0)) << "race template " << race;
    }
}

}  // namespace
