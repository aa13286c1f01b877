// Each hazard kind builds its cutting pieces the way the body's health listeners and fever's knock-away
// read them, and the level checker refuses settings outside the hazards' ranges in its own words.
#include "LevelFixture.h"
#include "flow/LevelData.h"
#include "platform/physics/Collider.h"
#include "track/FallingBlades.h"
#include "track/FanHandler.h"
#include "track/FireWallConfigurator.h"
#include "track/Hammer.h"
#include "track/Neadles.h"
#include "track/NeedlesHandler.h"
#include "track/SawHandler.h"
#include "track/ScissorHandler.h"
#include "track/Scrissor.h"
#include "track/SweaterHandler.h"
#include "track/WrBallHandler.h"
#include <functional>

namespace {
using nlohmann::json;

// Walks the object and everything below it, parents before children, and appends each piece with
// one of the two cutting tags. Both tags are gathered whatever the kind, so a piece with the wrong
// one of the two is still found and then fails the tag check. The pointers are borrowed and last
// only as long as the hazard.
void Cutting(GameObject& go, std::vector<GameObject*>& out) {
    if (go.tag == "Obstacle" || go.tag == "DeadlyObs") out.push_back(&go);
    for (Transform* child : go.transform().children()) Cutting(child->gameObject(), out);
}

struct HazardCase {
    const char* kind;
    const char* tag;  // the tag every cutting piece carries
    // Looks through the built hazard for the component that drives it.
    std::function<bool(GameObject&)> hasComponent;
    // Empty unless a row fills it, so most kinds are built from their default settings.
    json settings = json::object();
};

// Hides the component type behind one function type, so that rows for different components fit in
// the same table.
template <class T>
std::function<bool(GameObject&)> Has() {
    return [](GameObject& go) { return go.GetComponentInChildren<T>() != nullptr; };
}

class HazardKindsTest : public LevelTest {
protected:
    // Reads a level and returns its problems as lines of text, without building anything in the
    // scene.
    std::vector<std::string> Check(const json& level) {
        const LevelLoader::Result r = LevelLoader().LoadText(level.dump(), "levels/000.json");
        return Lines(r.problems);
    }
};
}  // namespace

// Takes each kind through the whole path: read from text, instantiate, run a frame, inspect the
// cutting pieces, then let the loader check what was built. The hazards are made one after another
// in the same scene.
TEST_F(HazardKindsTest, EveryHazardCutsWithTaggedTriggersOnTheObstacleLayer) {
    const std::vector<HazardCase> cases = {
        {"ScissorHandler", "Obstacle", Has<ScissorHandler>()},
        {"Scrissor", "Obstacle", Has<Scrissor>(), {{"moveLeftRight", true}}},
        {"NeedlesHandler", "Obstacle", Has<NeedlesHandler>()},
        {"Neadles", "Obstacle", Has<Neadles>()},
        {"FireWallConfigurator", "Obstacle", Has<FireWallConfigurator>()},
        {"FallingBlades", "DeadlyObs", Has<FallingBlades>()},
        {"Hammer", "DeadlyObs", Has<Hammer>()},
        {"SawHandler", "Obstacle", Has<SawHandler>()},
        {"FanHandler", "Obstacle", Has<FanHandler>()},
        {"SweaterHandler", "Obstacle", Has<SweaterHandler>()},
        {"WrBallHandler", "DeadlyObs", Has<WrBallHandler>()},
    };
    const int obstacleLayer = LayerMask::NameToLayer("Obstacle");
    // Pins the layer's number as well as its name, and stops before any piece is compared with a
    // wrong layer.
    ASSERT_EQ(obstacleLayer, 11);
    LevelLoader loader;
    for (const HazardCase& h : cases) {
        const LevelLoader::Result r = loader.LoadText(
            LevelWith({{{"kind", h.kind}, {"percent", 0.5}, {"settings", h.settings}}}).dump(), "levels/000.json");
        // Comparing with an empty list, not just counting, prints the problems themselves when a
        // kind is refused.
        ASSERT_EQ(Lines(r.problems), std::vector<std::string>{}) << h.kind;
        GameObject* root = Instantiate(r.level, nullptr);
        Frames(1);
        // LevelWith puts two objects of its own ahead of the given ones, so the hazard is child 2;
        // the messages in the next test say "object 2" for the same reason.
        GameObject& hazard = root->transform().GetChild(2)->gameObject();
        EXPECT_EQ(hazard.name, h.kind);
        EXPECT_TRUE(h.hasComponent(hazard)) << h.kind;
        std::vector<GameObject*> pieces;
        Cutting(hazard, pieces);
        // Without this, a hazard with no cutting piece would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(pieces.empty()) << h.kind << " has nothing that cuts";
        for (GameObject* piece : pieces) {
            const std::string who = std::string(h.kind) + " / " + piece->name;
            EXPECT_EQ(piece->tag, h.tag) << who;
            EXPECT_EQ(piece->layer, obstacleLayer) << who << ": the opponent's steering dodges the obstacle layer";
            const Collider* c = piece->GetComponent<Collider>();
            ASSERT_NE(c, nullptr) << who;
            EXPECT_TRUE(c->isTrigger) << who << ": hazards cut, they do not push";
            const ObstacleData* data = piece->GetComponent<ObstacleData>();
            ASSERT_NE(data, nullptr) << who << ": fever's knock-away reads the touched collider's own object";
            // However deep a piece lies, it must point to the top object of its hazard, not to its
            // direct parent.
            EXPECT_EQ(data->myRoot, &hazard) << who;
            EXPECT_FALSE(data->myFilters.empty()) << who;
        }
        EXPECT_EQ(Lines(loader.CheckBuilt(*r.data)), std::vector<std::string>{}) << h.kind;
        // The hazard is destroyed and a frame run before the next kind is built, so that each is
        // inspected by itself.
        Object::Destroy(root);
        Frames(1);
    }
}

// Each line must match in full and be the only problem, so a second complaint about the same
// setting fails too. The limits themselves are refused: a speed of exactly 10 is not below 10, and
// 0 is not above 0.
TEST_F(HazardKindsTest, SettingsOutsideAHazardsRangeAreRefusedByName) {
    struct Bad {
        json object;
        std::string expected;
    };
    const std::vector<Bad> table = {
        {{{"kind", "ScissorHandler"}, {"percent", 0.3}, {"settings", {{"speed", 10}}}},
         "levels/000.json: object 2 (ScissorHandler): 'speed' must be below 10"},
        {{{"kind", "Neadles"}, {"percent", 0.3}, {"settings", {{"speed", 0}}}},
         "levels/000.json: object 2 (Neadles): 'speed' must be above 0"},
        {{{"kind", "Scrissor"}, {"percent", 0.3}, {"settings", {{"moveSpeed", -1}}}},
         "levels/000.json: object 2 (Scrissor): 'moveSpeed' must be above 0"},
        {{{"kind", "FireWallConfigurator"}, {"percent", 0.3}, {"settings", {{"step", 0}}}},
         "levels/000.json: object 2 (FireWallConfigurator): 'step' must be above 0"},
    };
    for (const Bad& b : table) {
        EXPECT_EQ(Check(LevelWith({b.object})), std::vector<std::string>{b.expected}) << b.object.dump();
    }
    // Only the beginning of this message is fixed, up to the name of the setting; the rest of the
    // wording may change.
    const auto empty = Check(LevelWith({{{"kind", "FireWallConfigurator"}, {"percent", 0.3}, {"settings", {{"pattern", json::array()}}}}}));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_THAT(empty[0], ::testing::StartsWith("levels/000.json: object 2 (FireWallConfigurator): 'pattern' "))
        << "a fire wall needs at least one configuration";
    // Each pattern item is a set of bits, one per thrower. Two throwers own bits 0 and 1, so items
    // up to 3 fit. The first item, 1, lights thrower 0; the second, 4, is bit 2 and would need a
    // third thrower. Items count from 0, so the message names item 1.
    EXPECT_EQ(Check(LevelWith({{{"kind", "FireWallConfigurator"}, {"percent", 0.3},
                                {"settings", {{"throwers", 2}, {"pattern", {1, 4}}}}}})),
              std::vector<std::string>{"levels/000.json: object 2 (FireWallConfigurator): 'pattern' item 1 lights a "
                                       "thrower beyond the wall's 2 (bits 0 to 1)"});
}
