// What a level template builds: the root with its path, one child per placed object, and on those the
// tags, layers, colliders and components that the runner's contacts, ground test and lane limits need.
#include "LevelFixture.h"
#include "body/SwingRope.h"
#include "content/LevelBuildContext.h"
#include "content/ShadowCasting.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/spline/SplineComputer.h"
#include "track/BonusBox.h"
#include "track/CollectableHat.h"
#include "track/ColorChanger.h"
#include "track/ColorLine.h"
#include "track/Gem.h"

namespace {
using nlohmann::json;

// Every object below `go` (itself included, inactive ones too) that carries `tag`.
void Tagged(GameObject& go, const std::string& tag, std::vector<GameObject*>& out) {
    // Parents come before their children and siblings keep their order. Hits are appended without
    // clearing the list, so several calls can gather into one.
    if (go.tag == tag) out.push_back(&go);
    for (Transform* child : go.transform().children()) Tagged(child->gameObject(), tag, out);
}

bool IsTrigger(const GameObject& go) {
    // Looks at a single collider on the object itself, not on its children; an object with no
    // collider counts as no trigger.
    const Collider* c = go.GetComponent<Collider>();
    return c != nullptr && c->isTrigger;
}

// The runner's ground test, straight down from 5 units above (x, z): the layer it hits, or "" for none.
std::string GroundAt(float x, float z) {
    RaycastHit hit;
    // From y = 5 the ray reaches down to y = -15, and layers other than these two are passed
    // through.
    if (!Physics::Raycast(Vector3(x, 5.0f, z), Vector3::down(), 20.0f, LayerMask::GetMask({"Ground", "Ramp"}), hit)) return "";
    return LayerMask::LayerToName(hit.collider->gameObject().layer);
}

// Spawn() takes a level from JSON text to built objects and keeps both the root and the parsed
// data, so it must run before Child() or a use of data. Expected sizes are mostly read from
// loader.config() instead of written out, so a changed setting moves both sides of a comparison.
class LevelLoaderTest : public LevelTest {
protected:
    GameObject* root = nullptr;

    // Loads the level, refusing the test if it has problems, and builds it in the scene.
    void Spawn(const json& level, Transform* parent = nullptr) {
        const LevelLoader::Result r = loader.LoadText(level.dump(), "levels/000.json");
        ASSERT_EQ(Lines(r.problems), std::vector<std::string>{});
        // CheckBuilt works from the parsed data and not from the spawned root, so the data is kept
        // for it.
        data = r.data;
        root = Instantiate(r.level, parent);
        ASSERT_NE(root, nullptr);
        // One frame passes before a test looks at the objects or casts rays at them.
        Frames(1);
    }
    // Children stand in file order, so i is the object's index in the level's "objects" list.
    GameObject& Child(int i) { return root->transform().GetChild(i)->gameObject(); }

    LevelLoader loader;
    std::shared_ptr<const LevelData> data;
};

// One object of every kind on the 100-unit test path, with road split around a swing gap at 40–50.
json EveryKind() {
    json level = LevelLoaderTest::BaseLevel();
    // Replaces the base level's two objects. The tests below reach these by index through Child(),
    // so a new entry belongs at the end, or the indices there and the list of names must change
    // with it.
    level["objects"] = json::array({
        {{"kind", "Road"}, {"from", 0.5}, {"to", 1.0}},                                             // 0
        {{"kind", "Road"}, {"from", 0.0}, {"to", 0.4}},                                             // 1
        {{"kind", "Gap"}, {"from", 0.4}, {"to", 0.5}, {"settings", {{"swingTime", 1.5}}}},          // 2
        {{"kind", "YarnLine"}, {"percent", 0.9}, {"lateral", 2}, {"settings", {{"count", 4}, {"color", "Blue"}}}},  // 3
        {{"kind", "Ramp"}, {"percent", 0.8}},                                                       // 4
        {{"kind", "SplitWall"}, {"from", 0.6}, {"to", 0.7}},                                        // 5
        {{"kind", "WallZone"}, {"from", 0.6}, {"to", 0.7}},                                         // 6
        {{"kind", "SuperRope"}, {"percent", 0.35}, {"lateral", -1.5}},                              // 7
        {{"kind", "Gems"}, {"percent", 0.3}, {"settings", {{"count", 3}, {"shouldMove", true}, {"moveLateral", -2}}}},  // 8
        {{"kind", "ColorGate"}, {"percent", 0.25}, {"settings", {{"color", "Green"}}}},             // 9
        {{"kind", "Hat"}, {"percent", 0.2}},                                                        // 10
        {{"kind", "BonusBox"}, {"position", {0, 0, 150}}, {"settings", {{"reward", 75}}}},           // 11
        {{"kind", "FinishSection"}},                                                                // 12
    });
    return level;
}
}  // namespace

TEST_F(LevelLoaderTest, TheRootCarriesThePathAndOneChildPerObjectInFileOrder) {
    Spawn(EveryKind());
    EXPECT_EQ(root->name, "Test Level");
    ASSERT_NE(root->GetComponent<SplineComputer>(), nullptr);
    // The exact count comes first and stops the test on a mismatch, as the loop below indexes all
    // 13 children.
    ASSERT_EQ(root->transform().childCount(), 13);
    const char* names[] = {"Road", "Road", "Gap", "YarnLine", "Ramp", "SplitWall", "WallZone", "SuperRope",
                           "Gems", "ColorGate", "Hat", "BonusBox", "FinishSection"};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(Child(i).name, names[i]) << "child " << i;
    // No lines here means that every builder in the list meets the rules for tags, layers and
    // components that CheckBuilt applies.
    EXPECT_EQ(Lines(loader.CheckBuilt(*data)), std::vector<std::string>{});
}

TEST_F(LevelLoaderTest, PickupsCarryTheTagsLayersAndComponentsTheRunnerTests) {
    Spawn(EveryKind());
    const int yarn = LayerMask::NameToLayer("Yarn");
    // Pins the number as well as the name: a reordered layer table fails here, before the layer
    // comparisons below.
    ASSERT_EQ(yarn, 12);

    GameObject& line = Child(3);
    ASSERT_EQ(line.transform().childCount(), 4);
    const ColorLine* colorLine = line.GetComponent<ColorLine>();
    ASSERT_NE(colorLine, nullptr);
    for (Transform* t : line.transform().children()) {
        GameObject& y = t->gameObject();
        EXPECT_EQ(y.layer, yarn);
        EXPECT_TRUE(IsTrigger(y));
        // The renderer may sit on the yarn itself or on a child, so both are searched.
        const MeshRenderer* r = y.GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sharedMaterial()->color(), loader.config().YarnColor(Colors::Blue)) << "the colour the runner takes";
        EXPECT_NEAR(t->position().x, 2.0f, 1e-4f) << "lateral is to the runner's right; it runs toward +z here";
    }
    // Percent 0.9 on the 100-unit path is z = 100 × (1 − 0.9) = 10.
    EXPECT_NEAR(line.transform().GetChild(0)->position().z, 10.0f, 1e-3f);
    // Four yarns leave three spaces, so the last one stands three spacings past the first.
    EXPECT_NEAR(line.transform().GetChild(3)->position().z, 10.0f + 3 * loader.config().yarnSpacing, 1e-3f)
        << "a line runs from its percent the way the runner goes";

    std::vector<GameObject*> ropes, gems, hats, boxes;
    Tagged(Child(7), "Super Rope", ropes);
    ASSERT_EQ(ropes.size(), 1u);
    EXPECT_TRUE(IsTrigger(*ropes[0]));
    // The root is shared by the whole level, so a rope hung straight from it would give the
    // opponent no place of its own to steer to.
    EXPECT_NE(ropes[0]->transform().parent(), &root->transform()) << "the opponent steers to the rope's parent";

    Tagged(Child(8), "Gem", gems);
    ASSERT_EQ(gems.size(), 3u);
    const ColorLine* gemLine = Child(8).GetComponent<ColorLine>();
    ASSERT_NE(gemLine, nullptr);
    EXPECT_TRUE(gemLine->isDiamonds) << "gems keep their own material";
    EXPECT_TRUE(gemLine->shouldMove);
    // One target per gem, matched by index in the loop below, which would read past the end if
    // there were fewer.
    ASSERT_EQ(gemLine->movementPositions.size(), 3u);
    for (size_t i = 0; i < gems.size(); ++i) {
        EXPECT_NE(gems[i]->GetComponent<Gem>(), nullptr);
        EXPECT_TRUE(IsTrigger(*gems[i]));
        // moveLateral is -2 and the road runs along x = 0, so the target is x = -2.
        EXPECT_NEAR(gemLine->movementPositions[i].x, -2.0f, 1e-3f) << "each gem swings to the runner's left and back";
        // Percent 0.3 is z = 70, and the gems follow 2 units apart: 70, 72, 74. Moving sideways
        // leaves z as it was.
        EXPECT_NEAR(gemLine->movementPositions[i].z, 70.0f + 2.0f * static_cast<float>(i), 0.05f);
    }

    const ColorChanger* gate = Child(9).GetComponent<ColorChanger>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->myColor, Colors::Green);
    ASSERT_TRUE(gate->gateRenderer);
    // The renderer's own object needs the yarn layer, not just the gate's root, as it is the one
    // that carries the colour.
    EXPECT_EQ(gate->gateRenderer->gameObject().layer, yarn) << "passing the gate gives its colour";
    EXPECT_EQ(gate->gateRenderer->sharedMaterial()->color(), loader.config().YarnColor(Colors::Green));

    Tagged(Child(10), "Hat", hats);
    ASSERT_EQ(hats.size(), 1u);
    const CollectableHat* hat = hats[0]->GetComponent<CollectableHat>();
    ASSERT_NE(hat, nullptr);
    // Every hat model the config counts needs an entry in the pickup; the catalogue test relies on
    // the same count for its ids.
    EXPECT_EQ(static_cast<int>(hat->hatsToUnlock.size()), loader.config().hatModelCount);

    Tagged(Child(11), "Bonus Box", boxes);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_NE(boxes[0]->GetComponent<BonusBox>(), nullptr);
    EXPECT_EQ(boxes[0]->GetComponent<BonusBox>()->myReward, 75);
    EXPECT_FALSE(IsTrigger(*boxes[0])) << "the ball collides with a bonus box";
    // Placed by position and not by percent, which lets it stand at z = 150, beyond the path's end
    // at z = 100.
    EXPECT_NEAR(boxes[0]->transform().position().z, 150.0f, 1e-4f);
}

// What floats over the road shows where it is by its shadow: a hat one disc from its own height, a
// bonus box a disc round its foot, a super rope a streak of discs from end to end on the rope's own
// object (taken, the rope hides its shadow with it), as dark where two overlap as one disc alone.
TEST_F(LevelLoaderTest, HatsBonusBoxesAndSuperRopesCastShadows) {
    Spawn(EveryKind());
    std::vector<GameObject*> ropes, hats, boxes;
    Tagged(Child(7), "Super Rope", ropes);
    Tagged(Child(10), "Hat", hats);
    Tagged(Child(11), "Bonus Box", boxes);
    ASSERT_EQ(ropes.size(), 1u);
    ASSERT_EQ(hats.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);

    std::vector<BlobShadow*> shadows;
    hats[0]->GetComponents(shadows);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_NEAR(shadows[0]->offset.y, loader.config().pickupHeight, 1e-5f) << "cast from the hat, not the road";
    // The list is reused, so it is emptied before each call to hold one object's shadows alone.
    shadows.clear();
    boxes[0]->GetComponents(shadows);
    EXPECT_EQ(shadows.size(), 1u);

    shadows.clear();
    GameObject& rope = *ropes[0];
    rope.GetComponents(shadows);
    // Four discs are the least accepted; the checks below also read the second one and both ends.
    ASSERT_GE(shadows.size(), 4u);
    const float length = loader.config().superRopeLength;
    const Transform& t = rope.transform();
    // TransformPoint brings the local offset into the world, so the rope's own rotation and scale
    // count. The result is a signed distance along the run: negative on the runner's side,
    // positive beyond.
    const float first = t.TransformPoint(shadows.front()->offset).z - t.position().z;
    const float last = t.TransformPoint(shadows.back()->offset).z - t.position().z;
    // The outer discs must lie more than 35% of the rope's length from its middle, so the streak
    // covers over 70% of it between their centres.
    EXPECT_LT(first, -0.35f * length);
    EXPECT_GT(last, 0.35f * length);
    const float a = shadows.front()->opacity;
    // Two discs of opacity a let (1 − a)² of the ground show through, so together they darken by 1
    // − (1 − a)². With a = 0.3 that is 1 − 0.49 = 0.51, and this sum has to equal the opacity of a
    // single ordinary shadow.
    EXPECT_NEAR(1.0f - (1.0f - a) * (1.0f - a), ShadowCasting::kOpacity, 1e-4f);
    // With centres no more than a radius apart, each disc reaches the middle of the next, which
    // leaves no light gap between them.
    EXPECT_LE(std::abs(t.TransformPoint(shadows[1]->offset).z - t.TransformPoint(shadows[0]->offset).z),
              shadows[0]->radius) << "neighbours overlap into one streak";
    rope.SetActive(false);
    // The shadows sit on the rope's own object, so switching it off must disable each of them
    // without further code.
    for (const BlobShadow* s : shadows) EXPECT_FALSE(s->isActiveAndEnabled());
}

TEST_F(LevelLoaderTest, TheGroundTestFindsRoadAndRampsButNotTheGap) {
    Spawn(EveryKind());
    // Percent p lies at z = 100 (1 − p): road over z 0–50 and 60–100, the gap between, a ramp from z = 20.
    const struct {
        // The x values bracket the road's edge: 3.3 must still hit on either side, 3.8 must miss.
        // Likewise z = 59.5 lies just inside the gap that ends at 60.
        float x, z;
        const char* layer;
    } rays[] = {
        {0.0f, 5.0f, "Ground"}, {3.3f, 35.0f, "Ground"}, {-3.3f, 95.0f, "Ground"},
        {0.0f, 22.0f, "Ramp"},  {0.0f, 55.0f, ""},       {0.0f, 59.5f, ""},
        {3.8f, 5.0f, ""},       {0.0f, 250.0f, "Ground"},  // beyond percent 0: the finish runway
    };
    // An empty layer stands for a ray that hits nothing, so the gap and the roadside are tested in
    // the same loop as the road.
    for (const auto& r : rays) EXPECT_EQ(GroundAt(r.x, r.z), r.layer) << "at x " << r.x << ", z " << r.z;

    RaycastHit hit;
    // GroundAt() gives back just the layer; this ray is cast directly because the height of the
    // hit is wanted.
    ASSERT_TRUE(Physics::Raycast({0, 5, 5}, Vector3::down(), 20, LayerMask::GetMask({"Ground"}), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "the road's top is the path";
}

TEST_F(LevelLoaderTest, ASplitWallStopsTheLaneRaysAndAWallZoneSpansIt) {
    Spawn(EveryKind());
    // The wall stands at lateral 0 over z 30–40; the lane rays leave 0.5 above the runner's feet.
    const int walls = LayerMask::GetMask({"Split Wall", "Ramp"});
    RaycastHit hit;
    // The ray starts left of the wall and runs right, so it meets the left face, half a thickness
    // short of lateral 0.
    ASSERT_TRUE(Physics::Raycast({-1.5f, 0.5f, 35.0f}, Vector3::right(), 20, walls, hit));
    EXPECT_NEAR(hit.point.x, -0.5f * loader.config().wallThickness, 1e-3f);
    // Same ray at z = 45, where the wall has ended at z = 40: percent 0.6 to 0.7 covers z 30 to
    // 40.
    EXPECT_FALSE(Physics::Raycast({-1.5f, 0.5f, 45.0f}, Vector3::right(), 20, walls)) << "no wall past its span";

    std::vector<GameObject*> zones;
    Tagged(Child(6), "Wall Zone", zones);
    ASSERT_EQ(zones.size(), 1u);
    const Bounds b = zones[0]->GetComponent<Collider>()->bounds();
    EXPECT_TRUE(IsTrigger(*zones[0]));
    // Percent 0.7 is the near end, z = 30, and 0.6 the far end, z = 40: a larger percent is a
    // smaller z.
    EXPECT_NEAR(b.min().z, 30.0f, 1e-3f);
    EXPECT_NEAR(b.max().z, 40.0f, 1e-3f);
    // The zone has to reach down to the road and out to its edge, so that a runner in an outer
    // lane is inside it too.
    EXPECT_LE(b.min().y, 0.0f);
    EXPECT_GE(b.max().x, 0.5f * loader.config().roadWidth);
}

TEST_F(LevelLoaderTest, ASwingGapHangsItsRopeOverTheMiddleAndLandsPastIt) {
    Spawn(EveryKind());
    std::vector<GameObject*> triggers;
    Tagged(Child(2), "Swing Trigger", triggers);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_TRUE(IsTrigger(*triggers[0]));
    // The trigger is the object that gets touched, and the rope component is found from it by
    // searching upwards.
    const SwingRope* rope = triggers[0]->GetComponentInParent<SwingRope>();
    ASSERT_NE(rope, nullptr);
    // The gap runs from percent 0.5 to 0.4, so its near edge is z = 50 and the trigger stands that
    // much before it.
    EXPECT_NEAR(triggers[0]->transform().position().z, 50.0f - loader.config().swingTriggerDistance, 1e-3f)
        << "the trigger stands before the gap, on the runner's side";
    // The landing point is a percent, so the distance is divided by the path's 100 units and taken
    // off the far edge at 0.4. A distance of 3 would give 0.37, which is z = 63.
    EXPECT_NEAR(rope->landingPoint, 0.4f - loader.config().swingLandingDistance / 100.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rope->swingTime, 1.5f);
    ASSERT_TRUE(rope->hangPoint);
    const Vector3 hang = rope->hangPoint->transform().position();
    // Halfway between the gap's edges at z = 50 and z = 60.
    EXPECT_NEAR(hang.z, 55.0f, 1e-3f);
    EXPECT_NEAR(hang.y, loader.config().swingHangHeight, 1e-3f);
}

TEST_F(LevelLoaderTest, TheFinishSectionLaysTheRollsTilesAndBoxesAlongZ) {
    Spawn(EveryKind());
    GameObject& finish = Child(12);
    EXPECT_NEAR(finish.transform().position().z, 100.0f, 1e-3f) << "at percent 0";
    const Transform* tiles = finish.transform().Find("Tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->childCount(), loader.config().finishTileCount);
    // Starts at 1 because each tile is compared with the one before it; equal positions fail as
    // well.
    for (int i = 1; i < tiles->childCount(); ++i) {
        EXPECT_GT(tiles->GetChild(i)->position().z, tiles->GetChild(i - 1)->position().z) << "in running order";
    }
    EXPECT_NE(tiles->GetChild(0)->GetChild(0)->gameObject().GetComponent<MeshRenderer>(), nullptr)
        << "each tile's first child is its coloured surface";
    std::vector<GameObject*> boxes;
    // The search starts at the finish section, so the separate bonus box of EveryKind() is not
    // among these.
    Tagged(finish, "Bonus Box", boxes);
    std::vector<int> rewards;
    for (GameObject* b : boxes) rewards.push_back(b->GetComponent<BonusBox>()->myReward);
    EXPECT_EQ(rewards, (std::vector<int>{50, 100, 50}));
}

// The tiles' multipliers are painted on them, face up and read from the start of the runway; each box
// shows its reward over it facing the camera, and a final chest shows none.
TEST_F(LevelLoaderTest, TheFinishShowsEachTilesMultiplierAndEachBoxsReward) {
    // The box is added after the base level's two objects, which makes the finish section child 1
    // and the box child 2.
    Spawn(LevelWith({{{"kind", "BonusBox"}, {"position", {0, 0, 150}}, {"settings", {{"reward", 75}, {"isFinalChest", true}}}}}));
    const Transform* tiles = Child(1).transform().Find("Tiles");
    ASSERT_NE(tiles, nullptr);
    // The first two tiles and index 29 are sampled; the finish section must therefore lay at least
    // 30 tiles.
    const std::pair<int, const char*> labels[] = {{0, "x1.0"}, {1, "x1.3"}, {29, "x11.0"}};
    for (const auto& [i, text] : labels) {
        const WorldText* label = tiles->GetChild(i)->gameObject().GetComponentInChildren<WorldText>();
        ASSERT_NE(label, nullptr) << "tile " << i;
        EXPECT_EQ(label->text, text) << "tile " << i;
        EXPECT_EQ(label->facing, WorldTextFacing::Fixed);
        // Text is read by looking along its forward axis, so a label that faces up has its forward
        // pointing down, y near -1.
        EXPECT_LT(label->transform().forward().y, -0.99f) << "its face looks up, out of the tile";
        // A runner coming toward +z sees the letters upright only if their tops point to +z.
        EXPECT_GT(label->transform().up().z, 0.99f) << "the tops of the letters point down the runway";
        EXPECT_GT(label->transform().position().y, tiles->GetChild(i)->position().y + 0.055f) << "above the surface";
    }

    std::vector<GameObject*> boxes;
    Tagged(Child(1), "Bonus Box", boxes);
    // Appends to the same list: the finish section's three boxes come first and the chest last,
    // which is the order expected below.
    Tagged(Child(2), "Bonus Box", boxes);
    std::vector<std::string> shown;
    for (GameObject* b : boxes) {
        // The argument true includes inactive objects. The chest has a label that is switched off,
        // and a plain search would not return it.
        const WorldText* reward = b->GetComponentInChildren<WorldText>(true);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->facing, WorldTextFacing::Billboard);
        EXPECT_GT(reward->transform().position().y, b->transform().position().y + 1.0f) << "over the box";
        // An inactive label is noted as "(hidden)" whatever text it holds, so the chest is judged
        // by what the player sees.
        shown.push_back(reward->gameObject().activeInHierarchy() ? reward->text : "(hidden)");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"+50 <sprite=0>", "+100 <sprite=0>", "+50 <sprite=0>", "(hidden)"}));
}

TEST_F(LevelLoaderTest, ThePathIsTheFilesPointsInTheRootsOwnSpace) {
    json level = BaseLevel();
    level["path"]["type"] = "CatmullRom";
    level["path"]["points"] = json::array({{{"position", {0, 0, 100}}}, {{"position", {0, 0, 80}}},
                                           {{"position", {6, 1, 50}}, {"size", 2}, {"color", "#ff0000"}},
                                           {{"position", {0, 0, 20}}}, {{"position", {0, 0, 0}}}});
    GameObject* parent = GameObject::Create("Holder");
    // Shifting the holder by 10 in x separates the root's space from the world's: points taken as
    // world positions would end up at x = 0 instead of 10.
    parent->transform().SetPosition({10, 0, 0});
    Spawn(level, &parent->transform());
    const SplineComputer* path = root->GetComponent<SplineComputer>();
    ASSERT_EQ(path->pointCount(), 5);
    const json& points = level["path"]["points"];
    for (int k = 0; k < 5; ++k) {
        const auto& p = points[static_cast<size_t>(k)]["position"];
        const Vector3 world(10.0f + p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        EXPECT_NEAR(Vector3::Distance(path->GetPointPosition(k), world), 0.0f, 1e-4f) << "point " << k;
        // Project gives the nearest place on the curve. If that is the point itself, the curve
        // goes through it; the tolerance is wider than for the stored point above because this one
        // is searched for.
        EXPECT_NEAR(Vector3::Distance(path->Project(world).position, world), 0.0f, 1e-2f)
            << "a Catmull-Rom path passes through point " << k;
    }
    // Evaluation starts from the file's first point, so 0.0 is the far end at z = 100 and 1.0 the
    // start of the run.
    EXPECT_NEAR(Vector3::Distance(path->EvaluatePosition(0.0), {10, 0, 100}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(path->EvaluatePosition(1.0), {10, 0, 0}), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(path->GetPointSize(2), 2.0f);
    EXPECT_EQ(path->GetPointColor(2), Color::red());
}

TEST_F(LevelLoaderTest, TheBuiltLevelIsCheckedAgainstTheContactVocabulary) {
    // A kind whose builder forgets what the runner's contacts need.
    LevelKinds kinds = LevelKinds::Game();
    LevelKind broken;
    broken.name = "BrokenPickups";
    broken.build = [](const PlacedObject& o, LevelBuildContext& c) {
        GameObject* go = c.CreatePlaced(o, "BrokenPickups");
        // Carries the tag and a trigger but no CollectableHat, which gives the first expected
        // line.
        GameObject* hat = GameObject::Create("Hat", &go->transform());
        hat->tag = "Hat";
        hat->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* yarn = GameObject::Create("Yarn", &go->transform());
        // On the yarn layer with no mesh renderer, so there is no colour for the runner to take.
        yarn->layer = c.Layer("Yarn");
        yarn->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* box = GameObject::Create("Box", &go->transform());
        box->tag = "Bonus Box";
        // This one box yields two lines: it has no BonusBox, and its only collider is a trigger
        // where a solid one is needed.
        box->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* finish = GameObject::Create("Finish", &go->transform());
        finish->tag = "Run Finish";
        return go;
    };
    kinds.Add(broken);
    // The kind has to be added before this, as the loader is given the set of kinds when it is
    // made.
    const LevelLoader custom(LevelConfig{}, kinds);
    const LevelLoader::Result r = custom.LoadText(LevelWith({{{"kind", "BrokenPickups"}, {"percent", 0.5}}}).dump(),
                                                  "levels/004.json");
    // The text alone is in order. What the builder leaves out shows only once CheckBuilt looks at
    // the objects it makes.
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(Lines(custom.CheckBuilt(*r.data)),
              (std::vector<std::string>{
                  "levels/004.json: object 2 (BrokenPickups): a 'Hat' needs a CollectableHat: 'Hat' has none",
                  "levels/004.json: object 2 (BrokenPickups): a yarn needs a mesh renderer on it or below it, whose "
                  "colour the runner takes: 'Yarn' has none",
                  "levels/004.json: object 2 (BrokenPickups): a 'Bonus Box' needs a BonusBox: 'Box' has none",
                  "levels/004.json: object 2 (BrokenPickups): 'Box' is a 'Bonus Box' without a solid collider for the "
                  "ball to hit",
                  "levels/004.json: object 2 (BrokenPickups): 'Finish' is tagged 'Run Finish': that finish belongs to "
                  "the main scene's finish prop",
              }));
}

TEST_F(LevelLoaderTest, LayersMissingFromTheLayerTableAreNamed) {
    // Drops the names that SetUp loaded, as if the layer table had not been read at all.
    LayerMask::ResetNames();
    const LevelLoader::Result r = loader.LoadText(BaseLevel().dump(), "levels/000.json");
    // Loading the text does not depend on layer names; their absence is reported by CheckBuilt
    // alone.
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(Lines(loader.CheckBuilt(*r.data)),
              std::vector<std::string>{
                  "levels/000.json: layer 'Ground' is not in the layer table; load assets/config/layers.json first"});
}
