/*
 * Turns placed level objects into the things a runner collects or passes through: rows of yarns
 * and gems, ropes, colour gates, hats and bonus boxes. Register ties each kind's name to its
 * settings, its build function and, for rows, a check. A builder reads its settings, creates the
 * placed object through the LevelBuildContext, hangs colliders, shapes and shadows on it, and
 * hands back the root. Rows share one path: RowPositions lays the items out, and SetUpMovement
 * then reads the finished children. Lengths that a placement leaves out come from the level
 * config, and a row's check falls back on the same config value as its builder.
 */
#include "PickupKinds.h"
#include "LevelBuildContext.h"
#include "LevelKinds.h"
#include "ShadowCasting.h"
#include "BonusBoxLabel.h"
#include "SpinningGem.h"
#include "TrackMeshes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/WorldText.h"
#include "platform/scene/GameObject.h"
#include "track/BonusBox.h"
#include "track/CollectableHat.h"
#include "track/ColorChanger.h"
#include "track/ColorLine.h"
#include "track/Gem.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {
using S = SettingSpec;

// Shared by the yarn balls and the gate's curtain, so a curtain built as a pickup lands on the
// same layer as a yarn.
constexpr const char* kYarnLayer = "Yarn";
// The position in this list is cast straight to Colors, so the order must match that enum. The
// list also serves as the allowed choices of the rope's and the gate's "color" setting.
const std::vector<std::string> kYarnColors{"Blue", "Red", "Green"};

// Searches the list above and casts the index of the match. A name that is not in it, "Random"
// included, gives Blue, so a caller that allows "Random" has to test for it first.
Colors ColorNamed(const std::string& name) {
    for (size_t i = 0; i < kYarnColors.size(); ++i) {
        if (kYarnColors[i] == name) return static_cast<Colors>(i);
    }
    return Colors::Blue;
}

// A gem: an eight-faced diamond, shared by every gem.
const std::shared_ptr<Mesh>& DiamondMesh() {
    // Four segments round and two rings high leave just eight faces. The radius of 0.5 makes the
    // mesh one unit across, so a gem's scale is its size in units. It is built on the first call
    // and kept for later ones.
    static const std::shared_ptr<Mesh> mesh = Primitives::Sphere(0.5f, 4, 2);
    return mesh;
}

// Where each item of a row stands, in the row object's space. "along" follows the path from the row's
// percent forward (or runs straight along +z when the row is placed by position); "across" spreads the
// items to both sides of the row's place.
std::vector<Vector3> RowPositions(const PlacedObject& o, LevelBuildContext& c, Transform& row, int count,
                                  float spacing, float lift) {
    std::vector<Vector3> out;
    // Whatever is not "across" counts as "along".
    const bool across = o.settings.Text("direction") == "across";
    for (int i = 0; i < count; ++i) {
        if (across) {
            // Centres the row on its own origin: 5 items 2 apart stand at x -4, -2, 0, 2 and 4,
            // and a single item stands at 0.
            out.emplace_back((static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * spacing, lift, 0.0f);
        } else if (o.percent) {
            // Each item takes its own frame from the path, so the row bends with it instead of
            // leaving it on a curve. The point is measured from the path, which is why the
            // object's height is added here and not in the other two branches, and is then brought
            // into the row's space. The row must therefore already stand in its final place.
            const PathFrame f = c.FrameAt(c.Ahead(*o.percent, static_cast<float>(i) * spacing));
            out.push_back(c.ToLocal(row, f.At(o.lateral, o.height + lift)));
        } else {
            out.emplace_back(0.0f, lift, static_cast<float>(i) * spacing);
        }
    }
    return out;
}

// A row's movement: every item swings `moveLateral` units to the runner's right and back.
void SetUpMovement(const PlacedObject& o, ColorLine& line, Transform& row) {
    // Call this once the row's items exist and are placed, because it walks the row's children; an
    // item added later would get no target. The targets are world positions, stored in child
    // order, and are filled in even when shouldMove is off.
    line.shouldMove = o.settings.Bool("shouldMove");
    line.movementTime = o.settings.Float("movementTime");
    line.delay = o.settings.Float("delay");
    // One shift serves the whole row, taken from the row's own right. On a bend the items
    // therefore swing parallel to each other, not each across its own piece of path. A negative
    // moveLateral swings to the left.
    const Vector3 shift = row.right() * o.settings.Float("moveLateral");
    for (Transform* item : row.children()) line.movementPositions.push_back(item->position() + shift);
}

// Builds one child per yarn: the child carries the layer, trigger and shadow, and the visible ball
// hangs below it.
GameObject* BuildYarnLine(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "YarnLine");
    const std::string colorName = o.settings.Text("color");
    const bool random = colorName == "Random";
    // Under "Random" the balls are built red, and the three materials given to the line are what
    // allow other colours. The test comes before ColorNamed, which would turn "Random" into Blue.
    const Colors color = random ? Colors::Red : ColorNamed(colorName);
    auto* line = go->AddComponent<ColorLine>();
    // A line of one colour holds that colour's material in all three slots, so choosing at random
    // changes nothing; "Random" gives the line the three yarn materials.
    line->materials = random ? c.materials.YarnSet()
                             : std::vector<std::shared_ptr<Material>>(kColorCount, c.materials.Yarn(color));

    const int count = o.settings.Int("count");
    const float spacing = o.settings.Float("spacing", c.config.yarnSpacing);
    // The ball's scale is a diameter, hence twice the radius. The trigger has a radius of its own,
    // so how easily a yarn is caught can be tuned without changing how large it looks.
    const float ball = c.config.yarnRadius * 2.0f;
    const int layer = c.Layer(kYarnLayer);
    const auto places = RowPositions(o, c, go->transform(), count, spacing, c.config.pickupHeight);
    for (int i = 0; i < count; ++i) {
        GameObject* yarn = GameObject::Create(fmt::format("Yarn {}", i), &go->transform());
        yarn->layer = layer;
        yarn->transform().SetLocalPosition(places[static_cast<size_t>(i)]);
        auto* trigger = yarn->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = c.config.yarnTriggerRadius;
        c.CreateShape(PrimitiveType::Sphere, "Ball", yarn->transform(), c.materials.Yarn(color), Vector3::zero(),
                      Vector3(ball, ball, ball));
        ShadowCasting::Add(*yarn, c.config.yarnRadius * 1.1f);
    }
    SetUpMovement(o, *line, go->transform());
    return go;
}

// Gems reuse ColorLine for their row and movement, marked by isDiamonds and given no materials.
// They are recognised by the tag "Gem", where yarns go by layer.
GameObject* BuildGems(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Gems");
    auto* line = go->AddComponent<ColorLine>();
    line->isDiamonds = true;
    const int count = o.settings.Int("count");
    const float size = c.config.gemRadius * 2.0f;
    // Gems float 0.2 higher than yarns do.
    const auto places = RowPositions(o, c, go->transform(), count, o.settings.Float("spacing", c.config.gemSpacing),
                                     c.config.pickupHeight + 0.2f);
    for (int i = 0; i < count; ++i) {
        GameObject* gem = GameObject::Create(fmt::format("Gem {}", i), &go->transform());
        gem->tag = "Gem";
        gem->transform().SetLocalPosition(places[static_cast<size_t>(i)]);
        gem->AddComponent<Gem>();
        gem->AddComponent<SpinningGem>();
        auto* trigger = gem->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = c.config.yarnTriggerRadius;
        GameObject* diamond = GameObject::Create("Diamond", &gem->transform());
        // The scale sits on the child that is drawn, so the 1.4 stretch in height leaves the round
        // trigger on the parent undistorted.
        diamond->transform().SetLocalScale(Vector3(size, size * 1.4f, size));
        diamond->AddComponent<MeshFilter>()->sharedMesh = DiamondMesh();
        diamond->AddComponent<MeshRenderer>()->SetSharedMaterial(c.materials.gem);
        ShadowCasting::Add(*gem, c.config.gemRadius);
    }
    SetUpMovement(o, *line, go->transform());
    return go;
}

GameObject* BuildSuperRope(const PlacedObject& o, LevelBuildContext& c) {
    // The opponent steers to the rope's parent, so the tagged volume is a child of the placed object.
    GameObject* go = c.CreatePlaced(o, "SuperRope");
    // The length sizes the trigger, the coil and the shadow alike, so the three stay in step when
    // a placement sets its own.
    const float length = o.settings.Float("length", c.config.superRopeLength);
    const float radius = 0.3f;
    GameObject* rope = GameObject::Create("Super Rope", &go->transform());
    rope->tag = "Super Rope";
    // The centre lies half a length ahead, so the rope starts at the placed point and runs forward
    // from it: a length of 6 covers z 0 to 6.
    rope->transform().SetLocalPosition(Vector3(0.0f, c.config.pickupHeight, length * 0.5f));
    auto* trigger = rope->AddComponent<CapsuleCollider>();
    trigger->isTrigger = true;
    // Axis 2 is z, the way the rope runs, so the trigger's height is measured along the rope.
    trigger->direction = 2;
    trigger->radius = c.config.yarnTriggerRadius;
    trigger->height = length;
    // The capsule shape stands upright and is two units tall, so it is scaled by half the length
    // and tipped 90 degrees about x to lie along z. A length of 6 gives a scale of 3 and a coil 6
    // long.
    c.CreateShape(PrimitiveType::Capsule, "Coil", rope->transform(), c.materials.Yarn(ColorNamed(o.settings.Text("color"))),
                  Vector3::zero(), Vector3(radius * 2.0f, length * 0.5f, radius * 2.0f), Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // On the rope's own object, so the streak goes with the rope when it is taken.
    ShadowCasting::Along(*rope, Vector3(0.0f, 0.0f, -0.5f * length + radius), Vector3(0.0f, 0.0f, 0.5f * length - radius),
                         radius * 1.6f);
    return go;
}

// The root carries the ColorChanger, with a frame and a curtain as separate children. That way the
// curtain can go when it is picked up while the frame stays.
GameObject* BuildColorGate(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "ColorGate");
    const float width = o.settings.Float("width", c.config.roadWidth);
    const float height = o.settings.Float("height", c.config.gateHeight);
    const Colors color = ColorNamed(o.settings.Text("color"));

    GameObject* frame = GameObject::Create("Frame", &go->transform());
    auto frameMesh = std::make_shared<Mesh>();
    const float post = 0.3f;
    // The posts stand outside the width, which is thus the clear opening. With a width of 6 their
    // centres are at ±3.15 and their inner faces at ±3; the top bar is 6.6 long, to cover both,
    // and rests on the height.
    TrackMeshes::AppendBox(*frameMesh, {-0.5f * (width + post), 0.5f * height, 0}, {post, height, post});
    TrackMeshes::AppendBox(*frameMesh, {0.5f * (width + post), 0.5f * height, 0}, {post, height, post});
    TrackMeshes::AppendBox(*frameMesh, {0, height + 0.5f * post, 0}, {width + 2.0f * post, post, post});
    TrackMeshes::Finish(*frameMesh);
    frame->AddComponent<MeshFilter>()->sharedMesh = frameMesh;
    frame->AddComponent<MeshRenderer>()->SetSharedMaterial(c.materials.gateFrame);

    // The curtain of yarn strands. Passing through it is a yarn pickup: the runner takes the curtain's
    // colour (its renderer's "_BaseColor") and the curtain is gone behind it.
    GameObject* curtain = GameObject::Create("Curtain", &go->transform());
    auto strands = std::make_shared<Mesh>();
    // About one strand per 0.45 units, rounded down, and at least three for a narrow gate: a width
    // of 6 gives 13.
    const int strandCount = std::max(3, static_cast<int>(width / 0.45f));
    for (int i = 0; i < strandCount; ++i) {
        // The width is split into equal cells with a strand in the middle of each, so the outer
        // strands stay half a cell clear of the posts. For 13 strands over 6 units the first is at
        // about x -2.77.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(strandCount) * width - 0.5f * width;
        // A strand reaches from a tenth of the height up to the bar, leaving a gap above the road.
        TrackMeshes::AppendBox(*strands, {x, 0.55f * height, 0}, {0.12f, 0.9f * height, 0.12f});
    }
    TrackMeshes::Finish(*strands);
    curtain->AddComponent<MeshFilter>()->sharedMesh = strands;
    auto* renderer = curtain->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(c.materials.Yarn(color));
    // Without "pickup" the curtain gets neither the yarn layer nor a trigger and is there only to
    // be seen; the ColorChanger is added either way.
    if (o.settings.Bool("pickup")) {
        curtain->layer = c.Layer(kYarnLayer);
        auto* trigger = curtain->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = Vector3(width, height, 0.6f);
        trigger->center = Vector3(0.0f, 0.5f * height, 0.0f);
    }

    auto* changer = go->AddComponent<ColorChanger>();
    changer->gateMaterials = c.materials.YarnSet();
    changer->gateRenderer = renderer;
    changer->myColor = color;
    return go;
}

// One trigger on the root serves all the models, so it does not matter to the collider which of
// them is showing.
GameObject* BuildHat(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Hat");
    go->tag = "Hat";
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.9f;
    trigger->center = Vector3(0.0f, c.config.pickupHeight + 0.4f, 0.0f);
    auto* hat = go->AddComponent<CollectableHat>();

    // One model per offerable hat, told apart by colour until the hats have models of their own.
    static const Color kHatTints[] = {Color::FromBytes(250, 215, 60), Color::FromBytes(235, 90, 160),
                                      Color::FromBytes(90, 200, 235), Color::FromBytes(120, 220, 110),
                                      Color::FromBytes(245, 145, 60), Color::FromBytes(160, 120, 240)};
    const int models = o.settings.Int("models", c.config.hatModelCount);
    for (int k = 0; k < models; ++k) {
        // The number in the name is the hat's id, counted from kFirstOfferedHat, while its place
        // in hatsToUnlock counts from 0. The two must keep the same order.
        GameObject* model = GameObject::Create(fmt::format("Hat {}", k + CollectableHat::kFirstOfferedHat), &go->transform());
        model->transform().SetLocalPosition(Vector3(0.0f, c.config.pickupHeight, 0.0f));
        // The first model takes the config's colour. The others index the tints by k, so k 1 takes
        // the second tint, k 6 wraps round to the first, and k 7 repeats the colour of k 1.
        auto tint = c.materials.Tinted(k == 0 ? c.config.hatColor : kHatTints[static_cast<size_t>(k) % std::size(kHatTints)]);
        c.CreateShape(PrimitiveType::Cylinder, "Brim", model->transform(), tint, Vector3::zero(), Vector3(1.1f, 0.04f, 1.1f));
        c.CreateShape(PrimitiveType::Cylinder, "Crown", model->transform(), tint, Vector3(0.0f, 0.35f, 0.0f),
                      Vector3(0.6f, 0.35f, 0.6f));
        // Only the first model starts visible; the rest wait inactive in hatsToUnlock.
        model->SetActive(k == 0);
        hat->hatsToUnlock.emplace_back(model);
    }
    // Under the brim, from the hat's height: the shadow tells that it floats and in which lane.
    ShadowCasting::Add(*go, 0.6f, Vector3(0.0f, c.config.pickupHeight, 0.0f));
    return go;
}

// Only reads the settings; the box itself is put together by MakeBonusBox, which can also dress an
// object made elsewhere.
GameObject* BuildBonusBox(const PlacedObject& o, LevelBuildContext& c) {
    return PickupKinds::MakeBonusBox(c, *c.CreatePlaced(o, "BonusBox"), o.settings.Int("reward"),
                                     o.settings.Bool("isFinalChest"), o.settings.Float("size"));
}

// A row that follows the path must end before the path does.
void CheckRow(const PlacedObject& o, const KindCheckContext& c, const KindReport& report, float defaultSpacing) {
    const int count = o.settings.Int("count");
    const float spacing = o.settings.Float("spacing", defaultSpacing);
    // Percent falls as the runner advances, so the last item's distance is subtracted. Five items
    // 2 apart reach 8 units ahead; at 0.1 percent per unit that is 0.8, so a row placed at percent
    // 0.5 is reported. A row across the lane takes up no length and is exempt.
    if (o.percent && o.settings.Text("direction") != "across" &&
        *o.percent - (count - 1) * spacing * c.PercentPerUnit() < 0.0) {
        report("count", fmt::format("{} items {:.1f} apart run past the path's end (percent 0)", count, spacing));
    }
    const bool moving = o.settings.Bool("shouldMove");
    if (moving && o.settings.Float("moveLateral") == 0.0f) {
        report("moveLateral", "a moving row needs 'moveLateral', how far its items swing to the runner's right");
    }
    // A row placed by position has no lateral offset from the path to measure, so the reach test
    // is left out for it.
    if (!o.percent) return;
    // Every item must come within the runner's reach somewhere on its way.
    const float halfRow = o.settings.Text("direction") == "across" ? 0.5f * static_cast<float>(count - 1) * spacing : 0.0f;
    // A row that stands still has no swing, so both ends below are the same and the test comes
    // down to its plain offset.
    const float swing = moving ? o.settings.Float("moveLateral") : 0.0f;
    const float a = o.lateral, b = o.lateral + swing;
    // Ends on opposite sides mean the swing crosses the middle: -3 to 2 gives 0. Otherwise the
    // nearer end counts: 3 to 5 gives 3.
    const float closest = (a < 0.0f) != (b < 0.0f) ? 0.0f : std::min(std::abs(a), std::abs(b));
    const float nearest = closest + halfRow;  // the outermost item at the innermost point of its swing
    // The trigger's radius is added because a pickup is taken when its trigger is touched, not its
    // centre. Gems use the yarn trigger radius as well, so one limit fits both kinds of row.
    const float reach = c.config.laneHalfWidth + c.config.yarnTriggerRadius;
    if (nearest > reach) {
        report("lateral", fmt::format("items {:.1f} units to the side lie beyond the runner's reach (lane ±{:.1f})",
                                      nearest, c.config.laneHalfWidth));
    }
}

// The settings common to yarn and gem rows. "count" must stay first, since Register replaces entry
// 0 for gems. The spacing has no default here because it comes from the level config, which
// differs per kind.
std::vector<SettingSpec> RowSettings(const char* spacingMeaning) {
    return {S::Integer("count", 5, "items in the row").AtLeast(1).AtMost(60),
            S::OptionalNumber("spacing", spacingMeaning).AtLeast(0.3).AtMost(20),
            S::OneOf("direction", {"along", "across"}, "along", "along the runner's way, or across the lane"),
            S::Flag("shouldMove", false, "the items swing sideways and back"),
            S::Number("movementTime", 1.0, "seconds of one swing").Above(0).AtMost(20),
            S::Number("delay", 0.0, "seconds between the starts of successive items").AtLeast(0).AtMost(5),
            S::Number("moveLateral", 0.0, "units to the runner's right that the items swing").AtLeast(-12).AtMost(12)};
}
}  // namespace

// Dresses the given object as a bonus box and returns that same object. The collider is solid, not
// a trigger, so the box can be run into. The object's origin is the middle of the box's foot, and
// everything is measured from there in proportion to size.
GameObject* PickupKinds::MakeBonusBox(LevelBuildContext& c, GameObject& go, int reward, bool isFinalChest, float size) {
    go.tag = "Bonus Box";
    auto* box = go.AddComponent<BoxCollider>();
    box->size = Vector3(size, size, size);
    box->center = Vector3(0.0f, 0.5f * size, 0.0f);
    auto* bonus = go.AddComponent<BonusBox>();
    bonus->myReward = reward;
    bonus->isFinalChest = isFinalChest;
    // The reward floats over the box, facing the camera: "+100" and its gem span about one and a half
    // boxes, so the rewards of boxes side by side do not run into each other.
    GameObject* label = GameObject::Create("Reward", &go.transform());
    // For a size of 2.5 the label sits at 3.4, which is 0.9 above the lid. The fixed 0.4 keeps it
    // clear of small boxes too.
    label->transform().SetLocalPosition(Vector3(0.0f, 1.2f * size + 0.4f, 0.0f));
    auto* text = label->AddComponent<WorldText>();
    text->size = 0.38f * size;
    text->color = Color::FromBytes(255, 236, 120);
    // The text is left unset here and handed to BonusBoxLabel. The label object is created for a
    // final chest as well.
    go.AddComponent<BonusBoxLabel>()->label = text;
    // The body fills the lower nine tenths and the lid the last tenth, so together they match the
    // collider's height: at size 2.5 the body ends at 2.25 and the lid at 2.5. The lid is 5
    // percent wider, which gives it a rim.
    c.CreateShape(PrimitiveType::Cube, "Box", go.transform(), c.materials.bonusBox, Vector3(0.0f, 0.45f * size, 0.0f),
                  Vector3(size, 0.9f * size, size));
    c.CreateShape(PrimitiveType::Cube, "Lid", go.transform(), c.materials.gateFrame, Vector3(0.0f, 0.95f * size, 0.0f),
                  Vector3(size * 1.05f, 0.1f * size, size * 1.05f));
    // A contact shadow round the box's foot that seats it on the tiles: a disc twice the box's width,
    // whose soft edge begins about where the box's sides stand.
    ShadowCasting::Add(go, size, Vector3(0.0f, 0.45f * size, 0.0f));
    return &go;
}

// The setting names given here are the very strings the builders look up, so renaming one means
// changing it in both places. The limits matter too: the builders use the values as they come,
// without checking them again.
void PickupKinds::Register(LevelKinds& kinds) {
    LevelKind yarn;
    yarn.name = "YarnLine";
    yarn.summary = "a line of yarns on layer \"Yarn\" that heal, colour and grow the runner";
    yarn.settings = RowSettings("units between yarns; the level config's yarn spacing when left out");
    // Spelled out instead of using kYarnColors because "Random" is allowed as well; the three
    // colour names must still match that list, or ColorNamed falls back to Blue.
    yarn.settings.push_back(S::OneOf("color", {"Random", "Blue", "Red", "Green"}, "Random",
                                     "the yarns' colour; Random picks per yarn, Red half of the time"));
    // The lambda exists to pass this kind's own default spacing, the same one its builder falls
    // back on. If the two differed, the check would measure another row than the one built.
    yarn.check = [](const PlacedObject& o, const KindCheckContext& c, const KindReport& r) { CheckRow(o, c, r, c.config.yarnSpacing); };
    yarn.build = BuildYarnLine;
    kinds.Add(yarn);

    LevelKind gems;
    gems.name = "Gems";
    gems.summary = "a row of gems tagged \"Gem\", one gem each";
    gems.settings = RowSettings("units between gems; the level config's gem spacing when left out");
    // Overwrites the shared "count" so that a placement without one gives a single gem instead of
    // five.
    gems.settings[0] = S::Integer("count", 1, "gems in the row").AtLeast(1).AtMost(60);
    gems.check = [](const PlacedObject& o, const KindCheckContext& c, const KindReport& r) { CheckRow(o, c, r, c.config.gemSpacing); };
    gems.build = BuildGems;
    kinds.Add(gems);

    LevelKind rope;
    rope.name = "SuperRope";
    rope.summary = "a long yarn tagged \"Super Rope\": heals and grows like a yarn";
    rope.settings = {S::OptionalNumber("length", "units along the runner's way").AtLeast(1).AtMost(30),
                     S::OneOf("color", kYarnColors, "Red", "the colour the runner takes")};
    rope.build = BuildSuperRope;
    kinds.Add(rope);

    LevelKind gate;
    gate.name = "ColorGate";
    gate.summary = "a gate whose curtain shows a yarn colour (ColorChanger); passing it gives that colour";
    // Unlike the rope, the gate passes no default colour. Width and height fall back on the
    // config's road width and gate height.
    gate.settings = {S::OneOf("color", kYarnColors, "the gate's colour"),
                     S::OptionalNumber("width", "units between the posts").AtLeast(1).AtMost(40),
                     S::OptionalNumber("height", "units to the top bar").AtLeast(1).AtMost(20),
                     S::Flag("pickup", true, "the curtain is a yarn pickup on layer \"Yarn\"; false: only shows the colour")};
    gate.build = BuildColorGate;
    kinds.Add(gate);

    LevelKind hat;
    hat.name = "Hat";
    hat.summary = "a hat pickup tagged \"Hat\" (CollectableHat) offering the next hat not owned";
    hat.settings = {S::OptionalInteger("models", "hat models, ids 6 upward; the level config's count when left out").AtLeast(1).AtMost(40)};
    hat.build = BuildHat;
    kinds.Add(hat);

    LevelKind box;
    box.name = "BonusBox";
    box.summary = "a solid box tagged \"Bonus Box\" that ends the final roll with its reward";
    // "reward" comes without a default, while the size falls back on 2.5.
    box.settings = {S::Integer("reward", "gems the box gives").AtLeast(1).AtMost(1000),
                    S::Flag("isFinalChest", false, "shows no reward label"),
                    S::Number("size", 2.5, "units along each edge").AtLeast(0.5).AtMost(10)};
    box.build = BuildBonusBox;
    kinds.Add(box);
}
