/*
 * Builds the level's moving and reacting objects (push wall, barrels, bricks, traffic, cannon,
 * rotators, grass, trigger volumes) and registers them as level kinds. Register ties a name and a
 * list of settings to a builder; the builder creates the placed root, hangs shapes and colliders
 * below it, fills in the script that runs it and returns the root. Pieces that cut are tagged
 * "Obstacle" and given their hazard data once their meshes exist. Trigger events reach other
 * objects by index under the level's root when they fire. Setting names are plain strings shared
 * by the registration, the builders and the checks, so they must be renamed together.
 */
#include "MovingHazardKinds.h"
#include "LevelBuildContext.h"
#include "LevelKinds.h"
#include "TrackMeshes.h"
#include "flow/LevelData.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/BezierPath.h"
#include "platform/spline/SplineFollower.h"
#include "track/BarrelScript.h"
#include "track/BrickCluster.h"
#include "track/BusCarFleet.h"
#include "track/Cannon.h"
#include "track/Grass.h"
#include "track/NumberLabel.h"
#include "track/PushWall.h"
#include "track/PushZone.h"
#include "track/RotateByY.h"
#include "track/RoundSpiral.h"
#include "track/TriggerEvent.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>

namespace {
using S = SettingSpec;
using P = LevelKind::Placement;

constexpr const char* kObstacleLayer = "Obstacle";
constexpr const char* kZoneLayer = "Ignore Raycast";  // felt only as contacts, never by rays
constexpr const char* kThrownLayer = "Thrown";        // touches only the track surface
// ColorNamed casts a name's position in this list to Colors, so the order must follow that enum's
// values. The same list limits the "color" settings in Register.
const std::vector<std::string> kYarnColors{"Blue", "Red", "Green"};

const Color kSteel = Color::FromBytes(175, 185, 195);
const Color kDark = Color::FromBytes(60, 64, 74);
const Color kWood = Color::FromBytes(160, 105, 55);
const Color kBrass = Color::FromBytes(230, 180, 70);
const Color kGlass = Color::FromBytes(140, 200, 235);
const Color kGrass = Color::FromBytes(70, 170, 60);

// A name's index in kYarnColors becomes the enum value: "Green" is at index 2 and gives Colors 2.
// A name outside the list falls back to Blue instead of failing.
Colors ColorNamed(const std::string& name) {
    for (size_t i = 0; i < kYarnColors.size(); ++i) {
        if (kYarnColors[i] == name) return static_cast<Colors>(i);
    }
    return Colors::Blue;
}

// One material for each yarn colour, in the order of the config's yarnColors, so that a colour's
// number indexes its material. The push wall and the bricks each hold such a set.
std::vector<std::shared_ptr<Material>> TintSet(LevelBuildContext& c) {
    std::vector<std::shared_ptr<Material>> set;
    for (size_t i = 0; i < kColorCount; ++i) set.push_back(c.materials.Tinted(c.config.yarnColors[i]));
    return set;
}

// The hazard data fever, the shield and the motorcycle read on a tagged piece: its root, its drawn
// pieces (every mesh filter below `piece`, the piece's own first) and whether tweens move it.
void MarkHazard(GameObject& piece, GameObject& root, bool hasTween) {
    // The filters are gathered once, here, so call this after the drawn pieces have been created;
    // a mesh added later would be missing from the list.
    auto* data = piece.AddComponent<ObstacleData>();
    data->myRoot = &root;
    data->hasTween = hasTween;
    std::vector<Ref<MeshFilter>> filters;
    // An explicit stack walks the whole subtree. The piece is pushed alone and popped first, which
    // is what puts its own filter at the front; siblings below it come off in reverse order.
    std::vector<Transform*> stack{&piece.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto* f = t->gameObject().GetComponent<MeshFilter>()) filters.emplace_back(f);
        for (Transform* child : t->children()) stack.push_back(child);
    }
    data->myFilters = std::move(filters);
}

// A tagged cutting piece whose own object is drawn: a unit primitive scaled to `size`, with a trigger box
// of the same size. Throwing it (fever, shield) throws its own object, so its tag goes with it.
GameObject* CuttingPiece(LevelBuildContext& c, Transform& parent, std::string name, PrimitiveType shape, const Color& tint,
                         const Vector3& at, const Vector3& size, const Quaternion& rotation = {}) {
    GameObject* piece = c.CreateShape(shape, std::move(name), parent, c.materials.Tinted(tint), at, size, rotation);
    piece->tag = "Obstacle";
    piece->layer = c.Layer(kObstacleLayer);
    auto* box = piece->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The collider lives on the scaled object, so a unit box already takes the piece's size: a
    // blade scaled to 3.2 × 0.35 × 0.2 gets a trigger of just that. Writing `size` here would
    // apply the scale twice.
    box->size = Vector3::one();
    return piece;
}

// ---- Push wall ------------------------------------------------------------------------------------

// Seven-segment digits, one unit tall and 0.6 wide, in the xy plane facing −z (toward the runner).
const std::array<std::shared_ptr<Mesh>, 10>& DigitMeshes() {
    // Built on the first call and then shared by every push wall, so ten meshes serve the whole
    // game. Callers must not alter them.
    static const std::array<std::shared_ptr<Mesh>, 10> glyphs = [] {
        // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to top), g (middle).
        constexpr float w = 0.6f, h = 1.0f, t = 0.14f, depth = 0.06f;
        // Outer strokes are pulled in by half their thickness to keep the glyph inside its w by h
        // cell. The top stroke's centre is 0.5 - 0.07 = 0.43, so it covers 0.36 to 0.5; a
        // right-hand stroke's is 0.3 - 0.07 = 0.23, covering 0.16 to 0.3.
        const Vector3 centres[7] = {{0, h * 0.5f - t * 0.5f, 0},      {w * 0.5f - t * 0.5f, h * 0.25f, 0},
                                    {w * 0.5f - t * 0.5f, -h * 0.25f, 0}, {0, -h * 0.5f + t * 0.5f, 0},
                                    {-w * 0.5f + t * 0.5f, -h * 0.25f, 0}, {-w * 0.5f + t * 0.5f, h * 0.25f, 0},
                                    {0, 0, 0}};
        // An upright is half the glyph tall, and the two on a side are centred at 0.25 and -0.25,
        // so together they fill the full height without a gap.
        const Vector3 across{w, t, depth}, upright{t, h * 0.5f, depth};
        const bool horizontal[7] = {true, false, false, true, false, false, true};
        constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
        std::array<std::shared_ptr<Mesh>, 10> out;
        for (int d = 0; d < 10; ++d) {
            auto mesh = std::make_shared<Mesh>();
            for (int s = 0; s < 7; ++s) {
                // Bit s of a digit's mask switches on segment s, so the centres, the horizontal
                // flags and the masks must all keep the same order from a to g.
                if ((kSegments[d] >> s) & 1u) TrackMeshes::AppendBox(*mesh, centres[s], horizontal[s] ? across : upright);
            }
            TrackMeshes::Finish(*mesh);
            out[static_cast<size_t>(d)] = mesh;
        }
        return out;
    }();
    return glyphs;
}

// The root carries the wall, its push zone and the trigger box, while the slab and the number are
// children. The root keeps a scale of its own free of the wall's size, so the measures below are
// plain units above the road.
GameObject* BuildPushWall(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "PushWall");
    // "width" is optional and has no default in its registration; the road's width stands in for
    // it here.
    const float width = o.settings.Float("width", c.config.roadWidth);
    const float height = o.settings.Float("height");
    constexpr float kThickness = 0.5f;
    // The slab first: the wall's colour goes on the first renderer below it.
    c.CreateShape(PrimitiveType::Cube, "Slab", go->transform(), c.materials.Tinted(kSteel), {0.0f, 0.5f * height, 0.0f},
                  {width, height, kThickness});
    // The number stands high on the wall, above the runner's head, where the camera behind it sees it.
    constexpr float kDigitHeight = 1.1f;
    GameObject* label = GameObject::Create("Number", &go->transform());
    // Digits are centred on their origin. With a height of 3.4 the centre is 3.4 - 0.66 - 0.1 =
    // 2.64, so digits 1.1 tall reach from 2.09 to 3.19, just under the wall's top. In depth the
    // centre is at -0.29 and the glyph is 0.06 thick, so its back at -0.26 stays clear of the
    // slab's face at -0.25 and the two do not flicker.
    label->transform().SetLocalPosition({0.0f, height - 0.6f * kDigitHeight - 0.1f, -0.5f * kThickness - 0.04f});
    label->transform().SetLocalScale(Vector3(kDigitHeight, kDigitHeight, 1.0f));
    auto* number = label->AddComponent<NumberLabel>();
    number->glyphs = DigitMeshes();
    // Unlit, so the digits stay white whichever way the wall faces the light.
    static const std::shared_ptr<Material> digitMaterial = [] {
        auto m = Material::Create("Push Wall Number", ShaderKind::Unlit);
        m->SetColor(Color::white());
        return m;
    }();
    // Three slots are enough for the largest amount the setting allows, 300. They are made without
    // a mesh or a position; the label holds both the slots and the glyphs to fill them from.
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create(fmt::format("Digit {}", i), &label->transform());
        number->digits.push_back(slot->AddComponent<MeshFilter>());
        slot->AddComponent<MeshRenderer>()->SetSharedMaterial(digitMaterial);
    }
    // The volume the runner presses: the wall and a little in front of it.
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // The box is 0.5 + 0.6 = 1.1 deep and centred at z -0.3, so it spans -0.85 to 0.25: level with
    // the slab's back face and 0.6 in front of its near face. Change the size and the centre
    // together.
    zone->size = {width, height, kThickness + 0.6f};
    zone->center = {0.0f, 0.5f * height, -0.3f};
    auto* wall = go->AddComponent<PushWall>();
    wall->startAmount = o.settings.Int("amount");
    wall->myText = number;
    // The materials go in before UpdateColor is called, so the wall has its set when the first
    // colour is chosen.
    wall->_materials = TintSet(c);
    wall->UpdateColor(ColorNamed(o.settings.Text("color")));
    go->AddComponent<PushZone>()->wall = wall;
    return go;
}

// ---- Rolling barrels ------------------------------------------------------------------------------

GameObject* Barrel(LevelBuildContext& c, Transform& parent, const char* name, float lateral, float radius, float length,
                   GameObject*& roll) {
    // Three nested objects split the work: the holder is carried along the path by its follower,
    // the body under it holds the trigger, and the roll under that holds everything drawn. Turning
    // the roll therefore never turns the trigger.
    GameObject* holder = GameObject::Create(name, &parent);
    auto* follower = holder->AddComponent<SplineFollower>();
    // The barrel waits where it is put; the follower must not run by itself before the rolling is
    // started.
    follower->follow = false;
    follower->direction = SplineDirection::Backward;
    // Lifted by its own radius so the staves rest on the path and do not sink in: a radius of 0.6
    // puts the axle 0.6 up.
    follower->motion.offset = Vector2(lateral, radius);
    // The tagged piece does not turn (its trigger stays a capsule along the axle); the drawn barrel below it does.
    GameObject* body = GameObject::Create("Barrel", &holder->transform());
    body->tag = "Obstacle";
    body->layer = c.Layer(kObstacleLayer);
    auto* trigger = body->AddComponent<CapsuleCollider>();
    trigger->isTrigger = true;
    trigger->direction = 0;
    trigger->radius = radius;
    trigger->height = length;
    // Handed back through the reference parameter, because the caller's script needs the turning
    // object as well as the holder that is returned.
    roll = GameObject::Create("Roll", &body->transform());
    const Quaternion alongX = Quaternion::Euler(0.0f, 0.0f, 90.0f);
    // The cylinder primitive stands along y and is two units tall, hence the quarter turn and the
    // half length: 1.8 units of barrel need a y scale of 0.9.
    c.CreateShape(PrimitiveType::Cylinder, "Staves", roll->transform(), c.materials.Tinted(kWood), Vector3::zero(),
                  {2.0f * radius, 0.5f * length, 2.0f * radius}, alongX);
    // The hoops are 3% wider than the staves, so they stand out from the wood and do not share its
    // surface.
    for (const float x : {-0.3f * length, 0.3f * length}) {
        c.CreateShape(PrimitiveType::Cylinder, "Hoop", roll->transform(), c.materials.Tinted(kDark), {x, 0.0f, 0.0f},
                      {2.06f * radius, 0.05f, 2.06f * radius}, alongX);
    }
    // A painted band across the staves, so the turn shows.
    c.CreateShape(PrimitiveType::Cube, "Band", roll->transform(), c.materials.Tinted(kBrass), {0.0f, radius, 0.0f},
                  {0.9f * length, 0.06f, 0.25f});
    // Comes after the shapes, since it collects their mesh filters. The body is named as its own
    // root, which leaves the holder and its follower out of what the hazard data points to.
    MarkHazard(*body, *body, false);
    return holder;
}

// Builds both barrels and the start trigger as children of one root and leaves it to BarrelScript
// to place and run them. The settings come in pairs with an "a" or "b" prefix, while radius and
// length are shared by the two.
GameObject* BuildBarrels(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "RollingBarrels");
    auto* script = go->AddComponent<BarrelScript>();
    const float radius = o.settings.Float("radius");
    const float length = o.settings.Float("length");
    GameObject* rollA = nullptr;
    GameObject* rollB = nullptr;
    script->barrelA = Barrel(c, go->transform(), "Barrel A", o.settings.Float("aLateral"), radius, length, rollA)
                          ->GetComponent<SplineFollower>();
    script->barrelB = Barrel(c, go->transform(), "Barrel B", o.settings.Float("bLateral"), radius, length, rollB)
                          ->GetComponent<SplineFollower>();
    script->rollA = rollA;
    script->rollB = rollB;
    script->barrelRadius = radius;
    GameObject* trigger = GameObject::Create("Start Trigger", &go->transform());
    trigger->layer = c.Layer(kZoneLayer);
    auto* box = trigger->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // One unit wider than the road on each side, so a runner at the very edge still crosses it.
    // The centre at half the height stands the box on the ground.
    box->size = {c.config.roadWidth + 2.0f, 4.0f, 1.0f};
    box->center = {0.0f, 2.0f, 0.0f};
    // The listener holds a checked reference, not a bare pointer, so an event that arrives after
    // the script is gone does nothing.
    Ref<BarrelScript> ref(script);
    trigger->AddComponent<TriggerEvent>()->myEvent.AddListener([ref] {
        // The guard keeps a second entry from restarting barrels already under way. EventAction
        // makes the same test, because a trigger event elsewhere can start them too.
        if (ref && !ref->rolling()) ref->StartRolling();
    });
    script->trigger = trigger;
    // Called last, when the barrels, their rolls, the radius and the trigger object are all set.
    // The values go in as a, b pairs of start, time and stop; they are all floats, so a swapped
    // pair would compile without complaint.
    script->UpdateBarrelsSettings(o.settings.Float("aStart"), o.settings.Float("bStart"), o.settings.Float("aTime"),
                                  o.settings.Float("bTime"), o.settings.Float("aStop"), o.settings.Float("bStop"),
                                  o.settings.Float("triggerPosition"), &c.path);
    return go;
}

// Compares each barrel's start and stop with the trigger's place on the path. It reports and
// carries on, so one object can bring up to four problems at once.
void CheckBarrels(const PlacedObject& o, const KindCheckContext&, const KindReport& report) {
    // The setting counts from the other end of the path: a triggerPosition of 0.3 puts the trigger
    // at 0.7. A start of 0.7 is then reported, as it must be strictly less, while a stop of 0.7 is
    // still accepted.
    const float trigger = 1.0f - o.settings.Float("triggerPosition");
    for (const char* barrel : {"a", "b"}) {
        // The setting names are put together from the letter, giving "aStart", "aStop" and so on;
        // they must match the names given in Register.
        const std::string start = std::string(barrel) + "Start", stop = std::string(barrel) + "Stop";
        if (o.settings.Float(start) >= trigger) {
            report(start, fmt::format("barrel {} starts at or before its trigger (percent {:.3f}): the runner would "
                                      "meet it before it rolls",
                                      barrel[0] == 'a' ? 'A' : 'B', trigger));
        }
        if (o.settings.Float(stop) > trigger) {
            report(stop, fmt::format("'{}' lies behind the trigger (percent {:.3f}): the barrel would roll past the runner's "
                                     "start of it",
                                     stop, trigger));
        }
    }
}

// ---- Brick cluster --------------------------------------------------------------------------------

GameObject* BuildBrickCluster(const PlacedObject& o, LevelBuildContext& c) {
    // The root carries one trigger as wide and as tall as the whole wall, and the bricks are
    // separate bodies below it. The runner is sensed by that one volume and not by single bricks.
    GameObject* go = c.CreatePlaced(o, "BrickCluster");
    go->tag = "BrickWall";
    go->layer = c.Layer(kZoneLayer);
    const int columns = o.settings.Int("columns");
    const int rows = o.settings.Int("rows");
    // The columns always fill the road exactly: a road of 7 units with 7 columns gives bricks 1
    // unit wide. The registration's minimum of 2 columns keeps this from dividing by zero.
    const Vector3 brick{c.config.roadWidth / static_cast<float>(columns), 0.5f, 0.5f};
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {c.config.roadWidth, brick.y * static_cast<float>(rows), 1.0f};
    trigger->center = {0.0f, 0.5f * trigger->size.y, 0.0f};
    auto* cluster = go->AddComponent<BrickCluster>();
    cluster->colorMaterials = TintSet(c);
    cluster->myColor = ColorNamed(o.settings.Text("color"));
    const int thrown = c.Layer(kThrownLayer);
    for (int r = 0; r < rows; ++r) {
        // Every other row is set half a brick over, as a wall is laid; its end bricks are halves.
        const float shift = (r % 2 == 1) ? 0.5f * brick.x : 0.0f;
        // A shifted row needs one brick more to reach both edges: with 7 columns, even rows have 7
        // bricks and odd rows have 8, the first and last of them cut.
        for (int k = 0; k < columns + (r % 2); ++k) {
            float left = static_cast<float>(k) * brick.x - shift, right = left + brick.x;
            // Positions run from 0 at the road's left edge, and bricks are clipped to the road.
            // With bricks 1 wide on a road of 7, an odd row's first brick would be -0.5 to 0.5 and
            // becomes 0 to 0.5; its last, 6.5 to 7.5, becomes 6.5 to 7.
            left = std::max(left, 0.0f);
            right = std::min(right, c.config.roadWidth);
            // The 0.04 leaves a thin joint between neighbours, and the same is taken off the
            // height below. It also keeps the boxes from touching when they come loose.
            const float width = right - left - 0.04f;
            // Drops slivers, and any width that clipping and the joint have made negative, before
            // a collider is made from it.
            if (width <= 0.05f) continue;
            // Numbered by the bricks made so far and not by k, so a skipped sliver leaves no gap
            // in the names and the number matches the index in `bodies`.
            GameObject* b = GameObject::Create(fmt::format("Brick {}", static_cast<int>(cluster->bodies.size())), &go->transform());
            b->layer = thrown;
            // Moves from the left-edge measure to the root's centred frame: the half brick from 0
            // to 0.5 on a road of 7 lands at 0.25 - 3.5 = -3.25. Rows sit at half-brick heights,
            // so the lowest rests on the ground.
            b->transform().SetLocalPosition({0.5f * (left + right) - 0.5f * c.config.roadWidth,
                                             brick.y * (static_cast<float>(r) + 0.5f), 0.0f});
            // Facing the runner: the burst flies them backwards along that axis, the way the runner runs.
            b->transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
            auto* body = b->AddComponent<Rigidbody>();
            // Kinematic bodies ignore gravity and pushes, which is what keeps the wall standing
            // until it is burst.
            body->isKinematic = true;
            body->mass = 0.2f;
            body->settleTime = c.config.brickSettleTime;
            auto* box = b->AddComponent<BoxCollider>();
            box->size = {width, brick.y - 0.04f, brick.z};
            // The drawn cube is a scaled child, so the body itself keeps a scale of one and its
            // collider can be given in units. The first tint is only a start; the colour is
            // applied after the loop.
            c.CreateShape(PrimitiveType::Cube, "Mesh", b->transform(), cluster->colorMaterials[0], Vector3::zero(),
                          {width, brick.y - 0.04f, brick.z});
            cluster->bodies.emplace_back(body);
        }
    }
    // Has to wait until every brick is in `bodies` and both the colour and the materials are set.
    cluster->UpdateColors();
    return go;
}

// ---- Traffic --------------------------------------------------------------------------------------

constexpr float kRoadHeight = 0.55f;  // a car's origin above the road: its look-ahead ray clears the road

struct VehicleLook {
    const char* kind;
    Vector3 body;       // the box of the body
    Vector3 cabin;      // the glass on top, and its offset along the car
    float cabinShift;
    float wheelRadius;
    Color paint;
};

// Makes one vehicle under `parent`. The outer object has the rigidbody and is the one returned for
// driving; the tagged body below it has the trigger and all drawn parts. Heights are measured from
// the car's origin, kRoadHeight above the road.
GameObject* MakeVehicle(Transform& parent, const VehicleLook& look, const std::shared_ptr<Material>& paint,
                        const std::shared_ptr<Material>& glass, const std::shared_ptr<Material>& tyre, int obstacleLayer) {
    GameObject* car = GameObject::Create("vehicle", &parent);
    car->layer = obstacleLayer;
    auto* rb = car->AddComponent<Rigidbody>();
    // The vehicle is moved by script along its road, so physics must neither push it nor let it
    // fall.
    rb->isKinematic = true;
    rb->useGravity = false;
    // The body is the tagged piece and its own root: a thrown or broken car leaves no cutting volume.
    GameObject* body = GameObject::Create(look.kind, &car->transform());
    body->tag = "Obstacle";
    body->layer = obstacleLayer;
    // Converts a height above the road to one from the car's origin. For a car that is 0.35 + 0.4
    // - 0.55 = 0.2, so the body's underside is at -0.2, which is 0.35 above the road.
    const float bodyY = look.wheelRadius + 0.5f * look.body.y - kRoadHeight;
    auto* box = body->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // One box covers body and cabin. For a car it is 0.8 + 0.7 = 1.5 tall with its centre at 0.2 +
    // 0.35 = 0.55, so it spans -0.2 to 1.3, the cabin's roof. The body's length is used
    // throughout, so the box also fills the space before and behind the cabin.
    box->size = look.body + Vector3(0.0f, look.cabin.y, 0.0f);
    box->center = {0.0f, bodyY + 0.5f * look.cabin.y, 0.0f};
    auto part = [&](PrimitiveType type, const char* name, const std::shared_ptr<Material>& m, const Vector3& at,
                    const Vector3& size, const Quaternion& turn) {
        // Parts go directly under the body, which is itself unscaled; that way one part's size
        // does not distort another, and MarkHazard finds them all.
        GameObject* p = Primitives::CreateObject(type, name, &body->transform(), m);
        p->layer = obstacleLayer;
        p->transform().SetLocalPosition(at);
        p->transform().SetLocalRotation(turn);
        p->transform().SetLocalScale(size);
    };
    part(PrimitiveType::Cube, "Paint", paint, {0.0f, bodyY, 0.0f}, look.body, {});
    part(PrimitiveType::Cube, "Cabin", glass, {0.0f, bodyY + 0.5f * (look.body.y + look.cabin.y), look.cabinShift}, look.cabin, {});
    for (int i = 0; i < 4; ++i) {
        // Odd and even i choose the side, the first two the front axle. On a car the wheels stand
        // at x ±0.91 and z ±1.152; the 0.02 moves them slightly outward from the paint.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * (look.body.x + 0.02f);
        const float z = (i < 2 ? 0.32f : -0.32f) * look.body.z;
        part(PrimitiveType::Cylinder, "Wheel", tyre, {x, look.wheelRadius - kRoadHeight, z},
             {2.0f * look.wheelRadius, 0.15f, 2.0f * look.wheelRadius}, Quaternion::Euler(0.0f, 0.0f, 90.0f));
    }
    MarkHazard(*body, *body, false);
    return car;
}

// Creates no vehicles itself. It gives the fleet a factory for each look and the points of the
// road to drive, then draws that road as a row of flat boxes.
GameObject* BuildTraffic(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Traffic");
    auto* fleet = go->AddComponent<BusCarFleet>();
    const int obstacle = c.Layer(kObstacleLayer);
    // What a vehicle's look-ahead can notice: the runner's layers, and the obstacle layer, which
    // the vehicles themselves are on, so one can notice another.
    fleet->lookMask = LayerMask::GetMask({"Player", "Pickup Sensor", kObstacleLayer});
    static const VehicleLook kLooks[] = {
        {"Car", {1.8f, 0.8f, 3.6f}, {1.6f, 0.7f, 1.7f}, -0.2f, 0.35f, Color::FromBytes(220, 60, 60)},
        {"Car", {1.8f, 0.8f, 3.6f}, {1.6f, 0.7f, 1.7f}, -0.2f, 0.35f, Color::FromBytes(70, 110, 230)},
        {"Bus", {2.3f, 2.0f, 6.5f}, {2.2f, 0.5f, 6.2f}, 0.0f, 0.45f, Color::FromBytes(250, 200, 40)},
    };
    auto glass = c.materials.Tinted(kGlass);
    auto tyre = c.materials.Tinted(kDark);
    for (const VehicleLook& look : kLooks) {
        auto paint = c.materials.Tinted(look.paint);
        // Everything is captured by value because the fleet may call the factory long after this
        // function has returned. The materials are shared pointers, so all vehicles of one look
        // share their paint.
        fleet->vehicles.emplace_back([look, paint, glass, tyre, obstacle](Transform& parent) {
            return MakeVehicle(parent, look, paint, glass, tyre, obstacle);
        });
    }
    // The road crosses the runner's at the placed point, `angle` degrees off square, and bows `bow`
    // units along the runner's way; cars drive it toward the runner's right, or left.
    const float length = o.settings.Float("length");
    const float angle = o.settings.Float("angle") * Mathf::Deg2Rad;
    const float bow = o.settings.Float("bow");
    // Turning the whole vector round reverses the order of the points below, so "left" is the same
    // road driven from its other end.
    const float way = o.settings.Text("direction") == "left" ? -1.0f : 1.0f;
    const PathFrame at = c.FrameAt(*o.percent);
    // At 0 degrees this is simply the runner's right; at 30 degrees it is 0.87 of right plus 0.5
    // of forward.
    const Vector3 across = (at.right * std::cos(angle) + at.forward * std::sin(angle)) * way;
    // Raised by kRoadHeight because these points carry the cars' origins, not their wheels. The
    // drawn road is lowered again by nearly as much.
    const Vector3 centre = at.At(o.lateral, o.height + kRoadHeight);
    // The four points are evenly spaced, at -1/2, -1/6, 1/6 and 1/2 of the length: -55, -18.3,
    // 18.3 and 55 for 110 units. Only the inner two take the bow, so the ends stay put, and with a
    // bow of 0 all four lie on one line.
    const Vector3 points[4] = {centre - across * (0.5f * length), centre - across * (length / 6.0f) + at.forward * bow,
                               centre + across * (length / 6.0f) + at.forward * bow, centre + across * (0.5f * length)};
    std::vector<Vector3> road;
    for (const Vector3& p : points) road.push_back(c.ToWorld(p));
    // The crossing road itself, drawn under the cars (no collider: the runner's own road is its ground).
    const BezierPath curve(road);
    auto asphalt = c.materials.Tinted(Color::FromBytes(95, 100, 110));
    constexpr float kPiece = 6.0f;
    // Rounds up so that no piece is longer than kPiece, then shares the length out evenly: a curve
    // of 110 units gives 19 pieces of about 5.79. At least one piece is kept, so the step never
    // divides by zero.
    const int pieces = std::max(1, static_cast<int>(std::ceil(curve.length() / kPiece)));
    const float step = curve.length() / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float d = (static_cast<float>(i) + 0.5f) * step;
        // Takes the middle of each piece and drops it to 0.03 above the road. The box is 0.06
        // thick, so its underside meets the road's level and its top is 0.06 above it, enough not
        // to flicker against the runner's road.
        const Vector3 at = curve.GetPointAtDistance(d, EndOfPathInstruction::Stop) - Vector3(0.0f, kRoadHeight - 0.03f, 0.0f);
        // The extra 0.3 makes neighbours overlap by 0.15 at each end, which hides the gaps that
        // would open on the outside of a bend.
        GameObject* piece = c.CreateShape(PrimitiveType::Cube, "Crossing", go->transform(), asphalt, Vector3::zero(),
                                          {3.4f, 0.06f, step + 0.3f});
        // The curve was built from world points, so the pose is set in world space; the zero
        // position given at creation is only a placeholder.
        piece->transform().SetPositionAndRotation(at, curve.GetRotationAtDistance(d, EndOfPathInstruction::Stop));
    }
    // The points are moved away only here, after the curve has been built from them.
    fleet->roadPaths.push_back(std::move(road));
    return go;
}

// ---- Cannon ---------------------------------------------------------------------------------------

GameObject* BuildCannon(const PlacedObject& o, LevelBuildContext& c) {
    // The cannon has no settings and does nothing by itself: trigger events call its operations.
    // This builds the parts, poses them through an Animator made in code and hands the pieces to
    // the Cannon script.
    GameObject* go = c.CreatePlaced(o, "Cannon");
    auto dark = c.materials.Tinted(kDark);
    c.CreateShape(PrimitiveType::Cube, "Carriage", go->transform(), c.materials.Tinted(kWood), {0.0f, 0.5f, 0.0f},
                  {1.6f, 1.0f, 2.4f});
    for (const float x : {-0.9f, 0.9f}) {
        c.CreateShape(PrimitiveType::Cylinder, "Wheel", go->transform(), dark, {x, 0.7f, 0.0f}, {1.4f, 0.12f, 1.4f},
                      Quaternion::Euler(0.0f, 0.0f, 90.0f));
    }
    // The barrel points up and back along the runner's way, where it fires over the road.
    GameObject* tilt = GameObject::Create("Tilt", &go->transform());
    tilt->transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
    tilt->transform().SetLocalRotation(Quaternion::Euler(-35.0f, 0.0f, 0.0f));
    // A separate object under the tilt, so that the recoil is a plain shift along its own z and
    // follows the slanted barrel.
    GameObject* barrel = GameObject::Create("Barrel", &tilt->transform());
    // Two units of cylinder scaled by 1.5 make a tube 3 long; centred at z 1, it runs from -0.5 to
    // 2.5, where the lid sits.
    c.CreateShape(PrimitiveType::Cylinder, "Tube", barrel->transform(), dark, {0.0f, 0.0f, 1.0f}, {0.9f, 1.5f, 0.9f},
                  Quaternion::Euler(90.0f, 0.0f, 0.0f));
    GameObject* lidPivot = GameObject::Create("Lid", &barrel->transform());
    // The pivot is on the muzzle's upper rim, 0.45 being the tube's radius, and the cap is moved
    // back down by the same amount. Turning the pivot thus swings the cap open on a hinge and does
    // not spin it about its centre.
    lidPivot->transform().SetLocalPosition({0.0f, 0.45f, 2.5f});
    c.CreateShape(PrimitiveType::Cylinder, "Cap", lidPivot->transform(), c.materials.Tinted(kBrass), {0.0f, -0.45f, 0.05f},
                  {1.0f, 0.08f, 1.0f}, Quaternion::Euler(90.0f, 0.0f, 0.0f));
    GameObject* muzzle = GameObject::Create("Muzzle", &barrel->transform());
    muzzle->transform().SetLocalPosition({0.0f, 0.0f, 2.6f});
    GameObject* particles = GameObject::Create("Shoot Particles", &muzzle->transform());
    auto* emitter = particles->AddComponent<ParticleEmitter>();
    emitter->playOnAwake = false;
    emitter->looping = false;
    emitter->duration = 0.25f;
    // 240 a second for 0.25 s makes about 60 particles. They live 0.9 s, longer than the burst, so
    // all of them can be alive together, and maxParticles at 80 leaves room. Raise the rate or the
    // duration and the limit has to follow.
    emitter->rateOverTime = 240.0f;
    emitter->startLifetime = 0.9f;
    emitter->startSpeed = 9.0f;
    emitter->startSize = 0.35f;
    emitter->coneAngle = 18.0f;
    emitter->gravityModifier = 0.4f;
    emitter->maxParticles = 80;
    emitter->Reserve();  // it first wakes with the first shot, mid-run
    emitter->startColor = c.config.yarnColors[static_cast<size_t>(Colors::Red)];
    emitter->material = c.materials.Tinted(emitter->startColor);
    particles->SetActive(false);
    GameObject* camera = GameObject::Create("Cannon Camera", &go->transform());
    camera->transform().SetLocalPosition({0.0f, 4.0f, -6.0f});
    camera->SetActive(false);

    // Closed: the cap over the muzzle. Open: the cap swung up. Shoot: a recoil of the barrel, then open.
    auto* animator = go->AddComponent<Animator>();
    animator->AddParameter(Cannon::kIsOpen, Animator::ParamType::Bool);
    animator->AddParameter(Cannon::kShoot, Animator::ParamType::Trigger);
    // The states keep these checked references, so a pose applied after the lid or the barrel is
    // gone skips that part.
    const Ref<GameObject> lid(lidPivot), tube(barrel);
    // Sets the lid and the barrel together in every state, so nothing is left over from the state
    // before: entering Closed also brings a barrel caught in mid-recoil back to rest.
    auto pose = [lid, tube](float open, float recoil) {
        if (lid) lid->transform().SetLocalRotation(Quaternion::Euler(-115.0f * open, 0.0f, 0.0f));
        if (tube) tube->transform().SetLocalPosition({0.0f, 0.0f, -recoil});
    };
    Animator::State closed{"Closed", {"Closed", 1.0f, true, {}, [pose](float, float) { pose(0.0f, 0.0f); }}, 1.0f,
                           {{"Open", Cannon::kIsOpen, true}}};
    // Not looping, and the time is clamped, so the cap stops at its full 115 degrees and stays
    // there. At t = 0.5 it is 57.5 degrees up.
    Animator::State open{"Open", {"Open", 0.4f, false, {}, [pose](float t, float) { pose(Mathf::Clamp01(t), 0.0f); }}, 1.0f,
                         {{"Closed", Cannon::kIsOpen, false}}};
    // Half a sine wave: the barrel is at rest at t = 0, 0.6 back at t = 0.5 and at rest again at t
    // = 1, so leaving the state causes no jump. The lid is held fully open throughout.
    Animator::State shoot{"Shoot",
                          {"Shoot", 0.5f, false, {}, [pose](float t, float) { pose(1.0f, 0.6f * std::sin(Mathf::PI * Mathf::Clamp01(t))); }},
                          1.0f,
                          {{"Open", "", true, 1.0f}}};
    animator->AddState(std::move(closed));
    animator->AddState(std::move(open));
    animator->AddState(std::move(shoot));
    // A shot can start from any state, even Closed, because the shoot pose opens the lid by
    // itself.
    animator->AddAnyStateTransition({"Shoot", Cannon::kShoot, true});

    // Added after the parts and the animator exist. The camera and the particles are handed over
    // switched off.
    auto* cannon = go->AddComponent<Cannon>();
    cannon->myAnimator = animator;
    cannon->cannonCamera = camera;
    cannon->playerPoint = muzzle;
    cannon->shootParticles = particles;
    return go;
}

// ---- Rotators -------------------------------------------------------------------------------------

GameObject* BuildRotateByY(const PlacedObject& o, LevelBuildContext& c) {
    // A post at the road's edge with an arm that turns about the runner's way, sweeping half the road.
    GameObject* go = c.CreatePlaced(o, "RotateByY");
    const float reach = o.settings.Float("reach");
    const float hub = o.settings.Float("hubHeight");
    // Set back by 0.3 so the arms can pass in front: the post's radius is 0.2, so it begins at z
    // 0.1, just where the blade's 0.2 of thickness ends.
    c.CreateShape(PrimitiveType::Cylinder, "Post", go->transform(), c.materials.Tinted(kDark), {0.0f, 0.5f * hub, 0.3f},
                  {0.4f, 0.5f * hub, 0.4f});
    // Only this object turns; the post hangs on the root and stays still.
    GameObject* rotor = GameObject::Create("Rotor", &go->transform());
    rotor->transform().SetLocalPosition({0.0f, hub, 0.0f});
    rotor->AddComponent<RotateByY>()->speed = o.settings.Float("speed");
    // The second arm is the first turned by 180 degrees about the same axis. Each blade is moved
    // out by half its length, so a reach of 3.2 covers 0 to 3.2 from the hub and the pair spans
    // 6.4.
    for (int i = 0; i < 2; ++i) {
        GameObject* arm = GameObject::Create(fmt::format("Arm {}", i), &rotor->transform());
        arm->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 180.0f * static_cast<float>(i)));
        GameObject* blade = CuttingPiece(c, arm->transform(), "Blade", PrimitiveType::Cube, kSteel, {0.5f * reach, 0.0f, 0.0f},
                                         {reach, 0.35f, 0.2f});
        // The root is the whole rotator, unlike the barrels and cars, whose pieces are their own
        // roots: both blades point to the same object.
        MarkHazard(*blade, *go, false);
    }
    c.CreateShape(PrimitiveType::Cylinder, "Hub", rotor->transform(), c.materials.Tinted(kBrass), Vector3::zero(),
                  {0.6f, 0.15f, 0.6f}, Quaternion::Euler(90.0f, 0.0f, 0.0f));
    return go;
}

GameObject* BuildRoundSpiral(const PlacedObject& o, LevelBuildContext& c) {
    // A sweeper: a column at the road's edge whose arm turns flat over the road at knee height.
    GameObject* go = c.CreatePlaced(o, "RoundSpiral");
    // The column stands to the side of the lane at the placed point, and the reach is measured
    // from its middle, so how far the arm covers the road depends on both the placement and this
    // value.
    const float reach = o.settings.Float("reach");
    c.CreateShape(PrimitiveType::Cylinder, "Column", go->transform(), c.materials.Tinted(kDark), {0.0f, 0.6f, 0.0f},
                  {0.7f, 0.6f, 0.7f});
    GameObject* pivot = GameObject::Create("Pivot", &go->transform());
    pivot->transform().SetLocalPosition({0.0f, 0.55f, 0.0f});
    // The script sits on the root and turns the pivot it is given, so the column does not turn
    // with the arm.
    auto* spiral = go->AddComponent<RoundSpiral>();
    spiral->rotationSpeed = o.settings.Float("rotationSpeed");
    spiral->pivot = pivot;
    // Moved out by half the reach to start at the column's middle. With the pivot at 0.55 and 0.3
    // of thickness, the arm covers heights from 0.4 to 0.7.
    GameObject* arm = CuttingPiece(c, pivot->transform(), "Arm", PrimitiveType::Cube, kBrass, {0.5f * reach, 0.0f, 0.0f},
                                   {reach, 0.3f, 0.3f});
    MarkHazard(*arm, *go, false);
    return go;
}

// ---- Grass ----------------------------------------------------------------------------------------

GameObject* BuildGrass(const PlacedObject& o, LevelBuildContext& c) {
    // Tufts along both edges of the road, outside the runner's lane: they rock back up when knocked.
    GameObject* go = c.CreatePlaced(o, "Grass");
    const int count = o.settings.Int("count");
    const float spacing = o.settings.Float("spacing");
    auto green = c.materials.Tinted(kGrass);
    // The tufts stand 0.35 inside the road's edge: 4.15 from the middle on a road 9 wide.
    const float edge = 0.5f * c.config.roadWidth - 0.35f;
    for (int i = 0; i < count; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        GameObject* tuft = GameObject::Create(fmt::format("Tuft {}", i), &go->transform());
        // The division i / 2 is meant to drop the remainder, so tufts 0 and 1 face each other,
        // then 2 and 3, and so on. With 8 tufts spaced 2.5 apart there are four pairs at z 0, 2.5,
        // 5 and 7.5; an odd count leaves the last one alone on the left.
        tuft->transform().SetLocalPosition({side * edge, 0.05f, static_cast<float>(i / 2) * spacing});
        // Not kinematic, unlike the bricks and vehicles, because a tuft has to be knocked over by
        // contact. Its collider is solid for the same reason.
        auto* body = tuft->AddComponent<Rigidbody>();
        body->mass = 0.3f;
        body->angularDrag = 2.0f;
        auto* foot = tuft->AddComponent<CapsuleCollider>();
        foot->radius = 0.18f;
        foot->height = 0.9f;
        // Half the height, which puts the capsule's lower end at the tuft's origin, where it
        // stands on the road.
        foot->center = {0.0f, 0.45f, 0.0f};
        tuft->AddComponent<Grass>();
        // Five blades 72 degrees apart make a full circle, each leaning 3 degrees more than the
        // last, from 14 to 26, so the tuft does not look regular.
        for (int b = 0; b < 5; ++b) {
            const float turn = 72.0f * static_cast<float>(b);
            c.CreateShape(PrimitiveType::Cube, "Blade", tuft->transform(), green, {0.0f, 0.4f, 0.0f}, {0.08f, 0.8f, 0.02f},
                          Quaternion::Euler(0.0f, turn, 14.0f + 3.0f * static_cast<float>(b)));
        }
    }
    return go;
}

// ---- Trigger events -------------------------------------------------------------------------------

// The operations a trigger event can fire, by the kind of object that has them.
const std::map<std::string, std::vector<std::string>, std::less<>>& EventsByKind() {
    // The keys must be the kind names used in Register and the operations must be ones EventAction
    // handles; CheckTriggerEvent relies on this table to refuse any other pairing.
    static const std::map<std::string, std::vector<std::string>, std::less<>> events{
        {"RollingBarrels", {"StartRolling"}},
        {"Cannon", {"Open", "Close", "Shoot", "CameraOn", "CameraOff"}},
        {"BrickCluster", {"UpdateColors", "UpdateColor"}},
        {"PushWall", {"UpdateValue", "UpdateColor"}},
    };
    return events;
}

// The operations of all kinds in one list, as the "event" setting accepts names before its target
// is known. A new operation has to be added here, in EventsByKind and in EventAction.
std::vector<std::string> AllEvents() {
    return {"StartRolling", "Open", "Close", "Shoot", "CameraOn", "CameraOff", "UpdateColors", "UpdateValue", "UpdateColor"};
}

// What one event does to its target (the placed object's root), found when it fires.
std::function<void()> EventAction(Transform& levelRoot, int target, const std::string& event, int value, Colors color) {
    // The target is looked up at firing time because it may stand later in the level than its
    // trigger and not exist yet. This counts on the level root's children being in the same order
    // as the level's objects, so anything else put under the root ahead of them would shift the
    // targets.
    const Ref<GameObject> root(&levelRoot.gameObject());
    return [root, target, event, value, color] {
        GameObject* level = root.get();
        // A level that is gone or an index out of range makes the event do nothing; mistakes in
        // the level's data are reported by CheckTriggerEvent.
        if (level == nullptr || target < 0 || target >= level->transform().childCount()) return;
        GameObject& go = level->transform().GetChild(target)->gameObject();
        // StartRolling is told by its name; for the rest, the component found on the target
        // decides which operations apply. An event the target does not have falls through without
        // effect, except on bricks, which refresh their colours for any event that reaches them.
        if (event == "StartRolling") {
            if (auto* barrels = go.GetComponent<BarrelScript>(); barrels != nullptr && !barrels->rolling()) barrels->StartRolling();
        } else if (auto* cannon = go.GetComponent<Cannon>()) {
            if (event == "Open") cannon->Open();
            if (event == "Close") cannon->Close();
            if (event == "Shoot") cannon->Shoot();
            if (event == "CameraOn" || event == "CameraOff") cannon->SetCamera(event == "CameraOn");
        } else if (auto* bricks = go.GetComponent<BrickCluster>()) {
            // UpdateColor stores the new colour first and then shares the refresh with
            // UpdateColors, which on its own applies the colour already set.
            if (event == "UpdateColor") bricks->myColor = color;
            bricks->UpdateColors();
        } else if (auto* wall = go.GetComponent<PushWall>()) {
            if (event == "UpdateValue") wall->UpdateValue(value);
            if (event == "UpdateColor") wall->UpdateColor(color);
        }
    };
}

// The root itself is the trigger volume. The target, event, value and colour are read once here
// and copied into the action, so later changes to the settings do not reach it.
GameObject* BuildTriggerEvent(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "TriggerEvent");
    go->layer = c.Layer(kZoneLayer);
    const Vector3 size = o.settings.Vec3("size");
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // Raised by half its height to stand on the ground: the default 4 units of height put the
    // centre at 2.
    box->center = Vector3(0.0f, 0.5f * size.y, 0.0f);
    go->AddComponent<TriggerEvent>()->myEvent.AddListener(EventAction(
        c.root, o.settings.Int("target"), o.settings.Text("event"), o.settings.Int("value"), ColorNamed(o.settings.Text("color"))));
    return go;
}

// Tests in the order the facts depend on each other: the index, then the target's kind, then the
// operation. It stops at the first problem, since the later tests would have nothing to work on.
void CheckTriggerEvent(const PlacedObject& o, const KindCheckContext& c, const KindReport& report) {
    // Without the level there are no objects to compare the index with, so nothing can be said
    // about it.
    if (c.level == nullptr) return;
    const int target = o.settings.Int("target");
    const std::string event = o.settings.Text("event");
    // Must come before the lookup below, which indexes the list directly. The setting's own limit
    // of 9999 says nothing about how many objects this level has. With 5 objects, 4 is the last
    // index allowed.
    if (target < 0 || target >= static_cast<int>(c.level->objects.size())) {
        report("target", fmt::format("'target' {} is not an object of this level (0 to {})", target,
                                     static_cast<int>(c.level->objects.size()) - 1));
        return;
    }
    const PlacedObject& aimed = c.level->objects[static_cast<size_t>(target)];
    const auto& table = EventsByKind();
    const auto it = table.find(aimed.kind);
    if (it == table.end()) {
        report("target", fmt::format("object {} is a {}, which has no operation a trigger fires", target, aimed.kind));
        return;
    }
    // The "event" setting accepts every operation of every kind, so a pairing such as "Shoot" on a
    // push wall is only caught here.
    if (std::find(it->second.begin(), it->second.end(), event) == it->second.end()) {
        report("event", fmt::format("a {} has no '{}' (it has {})", aimed.kind, event, fmt::join(it->second, ", ")));
    }
}

// Fills the four parts that all kinds here share and leaves placement and check at their defaults.
// A kind that needs either one is kept in a variable and completed before it is added.
LevelKind Kind(std::string name, std::string summary, std::vector<SettingSpec> settings,
               std::function<GameObject*(const PlacedObject&, LevelBuildContext&)> build) {
    LevelKind k;
    k.name = std::move(name);
    k.summary = std::move(summary);
    k.settings = std::move(settings);
    k.build = std::move(build);
    return k;
}
}  // namespace

// Ties each kind's name, settings and builder together. The limits given here are what the
// builders count on, such as at least two columns of bricks, so loosen them only after looking at
// the arithmetic in the builder.
void MovingHazardKinds::Register(LevelKinds& kinds) {
    kinds.Add(Kind("PushWall", "a numbered wall across the road that the runner pushes away, a point per number",
                   {S::Integer("amount", 30, "the number to push away: n^2 / 1500 s of pushing; 0 shows 99 and cannot be pushed")
                        .AtLeast(0).AtMost(300),
                    S::OneOf("color", kYarnColors, "Blue", "the wall's colour"),
                    S::OptionalNumber("width", "units across; the road width when left out").AtLeast(1).AtMost(40),
                    S::Number("height", 3.4, "units tall: the number shows above a grown runner's head").AtLeast(1.5).AtMost(10)},
                   BuildPushWall));

    LevelKind barrels = Kind(
        "RollingBarrels", "two barrels on the path that roll toward the runner from its trigger; tagged \"Obstacle\"",
        {S::Number("aStart", "path percent where barrel A waits").AtLeast(0).AtMost(1),
         S::Number("bStart", "path percent where barrel B waits").AtLeast(0).AtMost(1),
         S::Number("aStop", "path percent where barrel A stops").AtLeast(0).AtMost(1),
         S::Number("bStop", "path percent where barrel B stops").AtLeast(0).AtMost(1),
         S::Number("aTime", 3.0, "seconds barrel A rolls").Above(0).AtMost(30),
         S::Number("bTime", 3.0, "seconds barrel B rolls").Above(0).AtMost(30),
         S::Number("aLateral", -1.8, "units to the runner's right of barrel A").AtLeast(-6).AtMost(6),
         S::Number("bLateral", 1.8, "units to the runner's right of barrel B").AtLeast(-6).AtMost(6),
         S::Number("triggerPosition", "the trigger stands at percent 1 - triggerPosition").AtLeast(0).AtMost(1),
         S::Number("radius", 0.6, "units").AtLeast(0.2).AtMost(3),
         S::Number("length", 1.8, "units along the axle").AtLeast(0.5).AtMost(8)},
        BuildBarrels);
    // The barrels and their trigger take their places from percents of the path, so the object as
    // a whole is placed at the path's start and not at a point of its own.
    barrels.placement = P::PathStart;
    barrels.check = CheckBarrels;
    kinds.Add(barrels);

    kinds.Add(Kind("BrickCluster", "a wall of bricks that bursts when the runner runs into it; tagged \"BrickWall\" (costs growth)",
                   {S::OneOf("color", kYarnColors, "Red", "the bricks' colour"),
                    S::Integer("columns", 7, "bricks across the road").AtLeast(2).AtMost(20),
                    S::Integer("rows", 4, "rows of bricks, 0.5 units each").AtLeast(1).AtMost(12)},
                   BuildBrickCluster));

    kinds.Add(Kind("Traffic", "vehicles driving a road across the runner's, stopping for the runner; tagged \"Obstacle\"",
                   {S::Number("length", 110.0, "units of the crossing road: about one car per 44 units").AtLeast(20).AtMost(400),
                    S::Number("angle", 0.0, "degrees the road turns from square across").AtLeast(-60).AtMost(60),
                    S::Number("bow", 0.0, "units the road bows along the runner's way").AtLeast(-30).AtMost(30),
                    S::OneOf("direction", {"right", "left"}, "right", "the way the cars drive, from the runner's view")},
                   BuildTraffic));

    kinds.Add(Kind("Cannon", "a cannon that opens, fires and closes when trigger events tell it", {}, BuildCannon));

    kinds.Add(Kind("RotateByY", "an arm turning about the runner's way from a post at the road's edge; tagged \"Obstacle\"",
                   {S::Number("speed", -60.0, "degrees per second").AtLeast(-720).AtMost(720),
                    S::Number("reach", 3.2, "units of each arm").AtLeast(0.5).AtMost(10),
                    S::Number("hubHeight", 1.6, "units above the road").AtLeast(0.5).AtMost(10)},
                   BuildRotateByY));

    kinds.Add(Kind("RoundSpiral", "an arm sweeping flat over the road from a column; tagged \"Obstacle\"",
                   {S::Number("rotationSpeed", 0.25, "turns per second (x 359 degrees)").AtLeast(-4).AtMost(4),
                    S::Number("reach", 3.2, "units of the arm").AtLeast(0.5).AtMost(10)},
                   BuildRoundSpiral));

    kinds.Add(Kind("Grass", "tufts of grass along both road edges that rock back upright (Grass)",
                   {S::Integer("count", 8, "tufts, alternating sides").AtLeast(1).AtMost(40),
                    S::Number("spacing", 2.5, "units between tufts on one side").AtLeast(0.3).AtMost(20)},
                   BuildGrass));

    LevelKind trigger = Kind(
        "TriggerEvent", "a trigger that fires one operation of another object when the runner enters it",
        {S::Integer("target", "index of the object in this file's \"objects\" whose operation fires").AtLeast(0).AtMost(9999),
         S::OneOf("event", AllEvents(), "the operation"),
         S::Integer("value", 0, "the number for UpdateValue").AtLeast(0).AtMost(300),
         S::OneOf("color", kYarnColors, "Blue", "the colour for UpdateColor"),
         S::Point("size", Vector3(9.0f, 4.0f, 1.0f), "units across, up and along").Above(0).AtMost(100)},
        BuildTriggerEvent);
    // The limits on single settings cannot tell whether the target exists or has the chosen
    // operation; that takes the whole level, which this check is given.
    trigger.check = CheckTriggerEvent;
    kinds.Add(trigger);
}
