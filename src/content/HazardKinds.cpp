/*
 * Builds the cutting hazards of a level from their settings and registers each one under its name.
 * Register pairs a name with its setting limits and a builder. The builder creates the placed
 * object, adds the component that drives it, fills that component from the settings and hangs
 * tagged trigger pieces below. Settings are read by the same string keys that Register declares,
 * so a key has to change in both places. Each builder ends in FinishHazard, which walks the
 * finished tree, so a piece added after that call would carry no ObstacleData.
 */
#include "HazardKinds.h"
#include "LevelBuildContext.h"
#include "LevelKinds.h"
#include "ShadowCasting.h"
#include "TrackMeshes.h"
#include "flow/LevelData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/math/Mathf.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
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
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {
using S = SettingSpec;

constexpr const char* kObstacleLayer = "Obstacle";  // the opponent's steering dodges this layer
constexpr const char* kCut = "Obstacle";            // tears the listener's next tier
constexpr const char* kDeadly = "DeadlyObs";        // tears every part of the listener

const Color kWool = Color::FromBytes(200, 60, 70);

// A cutting piece under `parent`: tagged, on the obstacle layer, with a trigger box of `size` about its
// origin and a box in warning stripes drawn over it. `shadow` gives it a blob shadow as wide as the box.
GameObject* CuttingBox(LevelBuildContext& c, Transform& parent, std::string name, const char* tag, const Vector3& at,
                       const Vector3& size, const Vector3& meshCenter = Vector3::zero(), bool shadow = false) {
    // The trigger and the drawn box share the offset meshCenter, so the piece's own origin is free
    // to act as a hinge. A box 3.2 long with its centre at x = 1.6 reaches from 0 to 3.2 and
    // swings about its end when the piece is turned.
    GameObject* piece = GameObject::Create(std::move(name), &parent);
    piece->tag = tag;
    piece->layer = c.Layer(kObstacleLayer);
    piece->transform().SetLocalPosition(at);
    auto* box = piece->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = meshCenter;
    c.CreateShape(PrimitiveType::Cube, "Mesh", piece->transform(), c.materials.warning, meshCenter, size);
    // The shadow radius is half the larger ground dimension, held between 0.35 and 1.4. A blade
    // 2.2 wide gets 1.1, and one 3.2 wide would need 1.6 and gets 1.4.
    if (shadow) ShadowCasting::Add(*piece, std::clamp(0.5f * std::max(size.x, size.z), 0.35f, 1.4f), meshCenter);
    return piece;
}

// A circular saw blade in its own x-y plane, facing z: steel teeth round a warning-yellow disc with three
// dark spokes, so its spin shows even when the teeth blur. One mesh, shared by every saw.
const std::shared_ptr<Mesh>& SawBladeMesh(const LevelConfig& config) {
    // The lambda runs once, on the first call, and the mesh then lives as long as the program. The
    // colours are therefore those of the first config passed in; a later call with another config
    // gets the same mesh. Capturing config by reference holds because it is read only during that
    // first call.
    static const std::shared_ptr<Mesh> mesh = [&config] {
        constexpr int kTeeth = 14;
        // Radii from the blade's centre, outermost first, then half the thickness: the two faces
        // lie at z = -0.03 and z = 0.03 with no rim between them.
        constexpr float kTip = 1.0f, kRoot = 0.8f, kDisc = 0.66f, kHub = 0.16f, kHalf = 0.03f;
        auto m = std::make_shared<Mesh>();
        // The colour is written at the index AddVertex returns, so the colour list must already
        // have grown with the vertex.
        auto add = [&](const Vector3& p, const Vector3& n, const Color& col) {
            const uint32_t i = m->AddVertex(p, n, Vector2(p.x, p.y));
            m->colors[i] = col;
            return i;
        };
        // Both faces, each a fan of triangles wound to face outward along ±z.
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 n{0.0f, 0.0f, side};
            const float z = side * kHalf;
            // The corners are taken by value because their z is overwritten with that of the
            // current face. Each triangle adds its own three vertices, which keeps normals flat
            // and colour edges sharp.
            auto tri = [&](Vector3 a, Vector3 b, Vector3 d, const Color& col) {
                a.z = b.z = d.z = z;
                const uint32_t ia = add(a, n, col), ib = add(b, n, col), id = add(d, n, col);
                // The sign of the cross product tells which way the corners run, so callers may
                // list them in either order. A counter-clockwise triangle is kept for side 1 and
                // has its last two corners swapped for side -1.
                const Vector3 cross = Vector3::Cross(b - a, d - a);
                if (cross.z * side < 0.0f) m->AddTriangle(ia, id, ib);
                else m->AddTriangle(ia, ib, id);
            };
            // Three slices to a tooth make 42 slices round the disc.
            const int steps = kTeeth * 3;
            for (int k = 0; k < steps; ++k) {
                const float a0 = 2.0f * Mathf::PI * static_cast<float>(k) / steps;
                const float a1 = 2.0f * Mathf::PI * static_cast<float>(k + 1) / steps;
                const Vector3 d0{std::cos(a0), std::sin(a0), 0.0f}, d1{std::cos(a1), std::sin(a1), 0.0f};
                // A third of the circle is 14 slices, so slices 0, 1, 14, 15, 28 and 29 are dark:
                // three spokes, each about 17 degrees wide.
                const bool spoke = (k % (steps / 3)) < 2;
                const Color inner = spoke ? config.warningStripeColor : config.warningColor;
                // Each ring section is a four-cornered patch split into two triangles: first hub
                // to disc edge, then, after the hub's own wedge, disc edge to tooth root.
                tri(d0 * kHub, d0 * kDisc, d1 * kDisc, inner);
                tri(d0 * kHub, d1 * kDisc, d1 * kHub, inner);
                tri(Vector3::zero(), d0 * kHub, d1 * kHub, config.warningStripeColor);
                tri(d0 * kDisc, d0 * kRoot, d1 * kRoot, config.bladeColor);
                tri(d0 * kDisc, d1 * kRoot, d1 * kDisc, config.bladeColor);
            }
            // The teeth: each leans forward in the way the blade turns (clockwise seen from −z).
            for (int k = 0; k < kTeeth; ++k) {
                const float a0 = 2.0f * Mathf::PI * static_cast<float>(k) / kTeeth;
                const float a1 = 2.0f * Mathf::PI * static_cast<float>(k + 1) / kTeeth;
                const Vector3 r0{std::cos(a0), std::sin(a0), 0.0f}, r1{std::cos(a1), std::sin(a1), 0.0f};
                // The tip stands straight out from the tooth's starting corner rather than its
                // middle, which gives the lean. Only the tips reach radius 1.0; the gaps fall back
                // to 0.8.
                tri(r0 * kRoot, r1 * kRoot, r0 * kTip, config.bladeColor);
            }
        }
        TrackMeshes::Finish(*m);
        return m;
    }();
    return mesh;
}

// Walks the tree depth first, starting with t itself. Tagged objects and mesh filters go into
// separate lists because a drawn piece often hangs untagged below the tagged one, and frames and
// handles have no tagged parent at all.
void CollectTagged(Transform& t, std::vector<GameObject*>& tagged, std::vector<MeshFilter*>& filters) {
    GameObject& go = t.gameObject();
    if (go.tag == kCut || go.tag == kDeadly) tagged.push_back(&go);
    if (auto* f = go.GetComponent<MeshFilter>()) filters.push_back(f);
    for (Transform* child : t.children()) CollectTagged(*child, tagged, filters);
}

// Gives every cutting piece under `root` the ObstacleData fever's knock-away reads: the hazard's root,
// all its drawn pieces and whether tweens drive it. Run last, once every piece is built.
GameObject* FinishHazard(GameObject* root, bool hasTween, const char* hitSound = "game_electro") {
    std::vector<GameObject*> tagged;
    std::vector<MeshFilter*> filters;
    CollectTagged(root->transform(), tagged, filters);
    // The lists are complete before the first component is added, so every tagged piece receives
    // the same full set of filters, including those of pieces that do not cut.
    for (GameObject* piece : tagged) {
        auto* data = piece->AddComponent<ObstacleData>();
        data->myRoot = root;
        data->myFilters.assign(filters.begin(), filters.end());
        data->hasTween = hasTween;
        data->hitSound = hitSound;
    }
    return root;
}

// An empty child that can be turned or moved without disturbing the placed object's own transform.
// It gets no tag, so FinishHazard gives it no ObstacleData.
GameObject* Pivot(GameObject& root, const char* name, const Vector3& at) {
    GameObject* pivot = GameObject::Create(name, &root.transform());
    pivot->transform().SetLocalPosition(at);
    return pivot;
}

// Builds two blades that turn about one common point 1.2 above the road. The component sits on the
// placed object itself and reaches the blades through the two pointers set here.
GameObject* BuildScissor(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "ScissorHandler");
    auto* scissor = go->AddComponent<ScissorHandler>();
    scissor->speed = o.settings.Float("speed");
    scissor->size = o.settings.Float("size");
    // The blade spans 80 % of the road, so a road 5 wide would give a blade of 4.
    const Vector3 blade{c.config.roadWidth * 0.8f, 0.3f, 0.1f};
    GameObject* right = CuttingBox(c, go->transform(), "Right Blade", kCut, {0.0f, 1.2f, 0.0f}, blade, Vector3::zero(), true);
    GameObject* left = CuttingBox(c, go->transform(), "Left Blade", kCut, {0.0f, 1.2f, 0.0f}, blade);
    scissor->rightBlade = right;
    scissor->leftBlade = left;
    // Until this call the two blades coincide exactly, with equal size, position and rotation. It
    // has to follow the two assignments above, which tell the component what its blades are.
    scissor->ResetRotation();
    return FinishHazard(go, true);
}

// Builds open scissors as a chain of placed object, slider, pin and blades, so that sliding and
// cutting act on different transforms. The slider must remain the placed object's first child:
// anything created under it earlier would be moved in its place.
GameObject* BuildScrissor(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Scrissor");
    auto* scissors = go->AddComponent<Scrissor>();
    scissors->moveLeftRight = o.settings.Bool("moveLeftRight");
    scissors->moveSpeed = o.settings.Float("moveSpeed");
    // The slide moves the first child, which holds both blades about their shared pin.
    GameObject* slider = Pivot(*go, "Slider", Vector3::zero());
    // The pin lifts the hinge to height 1, and both blades have their origin on it.
    GameObject* pin = Pivot(*slider, "Pin", {0.0f, 1.0f, 0.0f});
    const Vector3 blade{3.2f, 0.35f, 0.1f};
    GameObject* a = CuttingBox(c, pin->transform(), "Blade A", kCut, Vector3::zero(), blade, {1.6f, 0.0f, 0.0f}, true);
    GameObject* b = CuttingBox(c, pin->transform(), "Blade B", kCut, Vector3::zero(), blade, {1.6f, 0.0f, 0.0f});
    // Both boxes extend along their own +x. The half turn about y sends blade A to the left, and
    // the equal tilt raises both outer ends, so the pair forms a shallow V. An end 3.2 from the
    // pin rises by about 0.73.
    a->transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 13.159f));
    b->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 13.159f));
    scissors->a = a;
    scissors->b = b;
    return FinishHazard(go, true);
}

// Builds two walls and a single row of needles between them. All three are created at x = 0 and
// only handed to the component together with the distance; this builder does not spread them.
GameObject* BuildNeedleWall(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "NeedlesHandler");
    auto* needles = go->AddComponent<NeedlesHandler>();
    needles->totalTime = o.settings.Float("totalTime");
    needles->extraPauseTime = o.settings.Float("extraPauseTime");
    // The setting declares no default of its own because the fallback depends on the configured
    // road width.
    needles->distance = o.settings.Float("distance", c.config.roadWidth + 1.0f);
    const Vector3 wall{0.6f, 2.2f, 1.4f};
    // The first letter of the name decides which pointer the wall is stored in, so renaming a wall
    // must keep its initial.
    for (const char* name : {"Left Wall", "Right Wall"}) {
        GameObject* w = Pivot(*go, name, Vector3::zero());
        c.CreateShape(PrimitiveType::Cube, "Mesh", w->transform(), c.materials.hazardFrame, {0.0f, 1.1f, 0.0f}, wall);
        (name[0] == 'L' ? needles->leftWall : needles->rightWall) = w;
    }
    // Three needles pointing toward −x, the way the row shoots first.
    GameObject* row = CuttingBox(c, go->transform(), "Needles", kCut, Vector3::zero(), {2.0f, 1.4f, 0.2f}, {-1.0f, 1.0f, 0.0f});
    // The needles are drawing only; the one box of the row does the cutting. They sit at heights
    // 0.45, 0.95 and 1.45, inside the box's range of 0.3 to 1.7. The quarter turn lays each
    // upright cylinder along x, from -2 to 0.
    for (int i = 0; i < 3; ++i) {
        c.CreateShape(PrimitiveType::Cylinder, fmt::format("Needle {}", i), row->transform(), c.materials.blade,
                      {-1.0f, 0.45f + 0.5f * static_cast<float>(i), 0.0f}, {0.12f, 1.0f, 0.12f},
                      Quaternion::Euler(0.0f, 0.0f, 90.0f));
    }
    return FinishHazard(go, true);
}

// Builds a grid of needles, each below a holder of its own. The holder fixes the place on the
// road, and the needle's local height is left for the motion.
GameObject* BuildNeedleField(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Neadles");
    auto* field = go->AddComponent<Neadles>();
    field->speed = o.settings.Float("speed");
    field->delay = o.settings.Float("delay");
    const int columns = o.settings.Int("columns");
    const int rows = o.settings.Int("rows");
    const float spacing = o.settings.Float("spacing");
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            // Centres the columns on the road. Three columns 1.8 apart stand at -1.8, 0 and 1.8,
            // four at -2.7, -0.9, 0.9 and 2.7, and a single one at 0.
            const float x = (static_cast<float>(k) - 0.5f * static_cast<float>(columns - 1)) * spacing;
            // Rows are not centred: the first lies at the placed object's own z and the others
            // follow toward +z.
            GameObject* holder = Pivot(*go, "Holder", {x, 0.0f, static_cast<float>(r) * spacing});
            // Numbers run along a row before moving to the next, so row 1, column 2 of a field
            // three wide is holder 5.
            holder->name = fmt::format("Holder {}", r * columns + k);
            // The needle starts at its retracted height. Its box is centred at half its length of
            // 0.7, which puts the lower end at the needle's origin.
            GameObject* needle = CuttingBox(c, holder->transform(), "Needle", kCut, {0.0f, Neadles::kRetracted, 0.0f},
                                            {0.18f, 0.7f, 0.18f}, {0.0f, 0.35f, 0.0f});
            (void)needle;
            // The component is given the holders, not the needles, in the same row by row order as
            // their numbers.
            field->neadles.emplace_back(holder);
        }
    }
    return FinishHazard(go, true);
}

// Builds a line of flame throwers and then the configurations that say which of them burn
// together. The throwers are all made first because the configurations refer to them by index.
GameObject* BuildFireWall(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "FireWallConfigurator");
    auto* wall = go->AddComponent<FireWallConfigurator>();
    wall->step = o.settings.Float("step");
    const int count = o.settings.Int("throwers");
    // The declared minimum of one thrower keeps this division away from zero.
    const float spacing = c.config.roadWidth / static_cast<float>(count);
    std::vector<FireWallConfigurator::Flamethrower> throwers;
    for (int i = 0; i < count; ++i) {
        // Puts each thrower in the middle of an equal share of the road. Three throwers on a road
        // 6 wide stand at -2, 0 and 2, so index 0 is the leftmost, as the pattern bits expect.
        const float x = (static_cast<float>(i) + 0.5f) * spacing - 0.5f * c.config.roadWidth;
        GameObject* thrower = GameObject::Create(fmt::format("Thrower {}", i), &go->transform());
        thrower->tag = kCut;
        thrower->layer = c.Layer(kObstacleLayer);
        thrower->transform().SetLocalPosition({x, 0.0f, 0.0f});
        auto* trigger = thrower->AddComponent<CapsuleCollider>();
        trigger->isTrigger = true;
        // Half the spacing makes neighbouring capsules just touch, so two burning side by side
        // leave no gap at their middle. With its centre at 1.5 and height 3 the capsule stands on
        // the road.
        trigger->radius = 0.5f * spacing;
        trigger->height = 3.0f;
        trigger->center = Vector3(0.0f, 1.5f, 0.0f);
        trigger->SetEnabled(false);  // unlit: the first switch lights it 0.3 s after the wall wakes
        c.CreateShape(PrimitiveType::Cylinder, "Nozzle", thrower->transform(), c.materials.warning,
                      {0.0f, 0.15f, 0.0f}, {0.5f, 0.15f, 0.5f});
        GameObject* flame = Pivot(*thrower, "Flame", {0.0f, 0.3f, 0.0f});
        flame->transform().SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // emits straight up
        auto* fire = flame->AddComponent<ParticleEmitter>();
        // No particles come out at first, which matches the disabled trigger: a thrower neither
        // shows a flame nor cuts until it is lit.
        fire->rateOverTime = 0.0f;
        fire->startLifetime = 0.5f;
        fire->startSpeed = 5.0f;
        fire->startSize = 0.7f;
        fire->coneAngle = 10.0f;
        fire->maxParticles = 40;
        // A flame: a pale yellow tongue at the nozzle that reddens, thins and fades as it climbs, each
        // tongue a different size so the column flickers; a warm glow on the road while it burns.
        fire->startColor = Color::FromBytes(255, 236, 140);
        fire->startSizeVariation = 0.4f;
        fire->colorOverLifetime = true;
        fire->endColor = Color(0.85f, 0.12f, 0.05f, 0.0f);
        fire->endSizeMultiplier = 0.35f;
        fire->randomSeed = static_cast<uint32_t>(i + 1);  // each thrower flickers in its own way
        ShadowCasting::Glow(*flame, *fire, 0.5f * spacing + 0.4f, Color::FromBytes(255, 120, 20));
        fire->Reserve();
        // The pair holds plain pointers to components owned by the thrower's objects.
        // Configurations that share a thrower copy the pair and so switch the same emitter and
        // trigger.
        throwers.push_back({fire, trigger});
    }
    // Bit i of a mask picks thrower i. With three throwers, mask 5 lights the first and the last,
    // and mask 0 gives a configuration with no flames, a pause in the cycle. Bits past the last
    // thrower are ignored here; CheckFireWall is what reports them.
    for (int mask : o.settings.Ints("pattern")) {
        FireWallConfigurator::WallsConfig config;
        for (int i = 0; i < count; ++i) {
            if (mask & (1 << i)) config.throwers.push_back(throwers[static_cast<size_t>(i)]);
        }
        wall->configs.push_back(std::move(config));
    }
    return FinishHazard(go, false, "game_fire");
}

// Builds two upright blades side by side. They cover x from -2.9 to -0.7 and from 0.7 to 2.9,
// leaving 1.4 between them. The boxes are raised by half their height, so each blade's origin is
// at its lower edge and height 0 means resting on the road.
GameObject* BuildFallingBlades(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "FallingBlades");
    auto* blades = go->AddComponent<FallingBlades>();
    const Vector3 blade{2.2f, 1.8f, 0.12f};
    blades->leftBlade = CuttingBox(c, go->transform(), "Left Blade", kDeadly, {-1.8f, 0.0f, 0.0f}, blade, {0.0f, 0.9f, 0.0f}, true);
    blades->rightBlade = CuttingBox(c, go->transform(), "Right Blade", kDeadly, {1.8f, 0.0f, 0.0f}, blade, {0.0f, 0.9f, 0.0f}, true);
    return FinishHazard(go, true);
}

GameObject* BuildHammer(const PlacedObject& o, LevelBuildContext& c) {
    // The hammer turns its own local rotation, so it stands on a pivot below the placed object. The pivot
    // is at the runner's left edge; struck (110.526° about z), the arm lies across the road.
    GameObject* go = c.CreatePlaced(o, "Hammer");
    GameObject* pivot = Pivot(*go, "Pivot", {-0.5f * c.config.roadWidth, 0.6f, 0.0f});
    pivot->AddComponent<Hammer>();
    // The hammer starts in its struck pose. The half turn about y mirrors the swing so that it
    // falls from the left edge toward the right.
    pivot->transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, Hammer::kStruck));
    GameObject* arm = Pivot(*pivot, "Arm", Vector3::zero());
    // Cancels the struck angle: 110.526 and 69.474 add up to 180, and with the pivot's half turn
    // about y the arm then points along +x. A change to kStruck carries through both lines and
    // keeps the arm level when struck.
    arm->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 180.0f - Hammer::kStruck));
    // The handle starts at the pivot and the head is centred on its far end. On a road 5 wide the
    // pivot is at -2.5 and the head at 1.5. Only the head is tagged, so the handle does not cut.
    const float length = c.config.roadWidth * 0.8f;
    c.CreateShape(PrimitiveType::Cube, "Handle", arm->transform(), c.materials.hazardFrame, {0.5f * length, 0.0f, 0.0f},
                  {length, 0.25f, 0.25f});
    CuttingBox(c, arm->transform(), "Head", kDeadly, {length, 0.0f, 0.0f}, {1.0f, 1.4f, 1.4f}, Vector3::zero(), true);
    return FinishHazard(go, true, "game_stone");
}

// Builds a slot in the road, a carriage that travels along it and a blade on the carriage. The
// slot hangs on the placed object and so stays still while the saw moves.
GameObject* BuildSaw(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "SawHandler");
    const float reach = o.settings.Float("reach");
    // The slot covers the whole travel plus 0.3 at each end: a reach of 2.5 gives a length of 5.6.
    // The absolute value is needed because reach may be negative, which makes the saw start on the
    // right.
    c.CreateShape(PrimitiveType::Cube, "Slot", go->transform(), c.materials.hazardFrame, {0.0f, 0.01f, 0.0f},
                  {2.0f * std::abs(reach) + 0.6f, 0.02f, 0.3f});
    // The saw slides its own local x, so it stands on a carriage below the placed object, starting at
    // the far side from `reach`.
    GameObject* carriage = Pivot(*go, "Saw", {-reach, 0.3f, 0.0f});
    auto* saw = carriage->AddComponent<SawHandler>();
    saw->reach = reach;
    saw->speed = o.settings.Float("speed");
    saw->rotSpeed = o.settings.Float("rotSpeed");
    GameObject* blade = GameObject::Create("Blade", &carriage->transform());
    blade->tag = kCut;
    blade->layer = c.Layer(kObstacleLayer);
    auto* trigger = blade->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    // The trigger lies between the tooth roots at 0.8 and the tips at 1.0, so only the outermost
    // points of the teeth pass beyond it.
    trigger->radius = 0.9f;
    GameObject* disc = GameObject::Create("Disc", &blade->transform());
    disc->layer = blade->layer;
    disc->AddComponent<MeshFilter>()->sharedMesh = SawBladeMesh(c.config);
    // The blade's colours are stored in its vertices, so the material itself is tinted plain
    // white.
    disc->AddComponent<MeshRenderer>()->SetSharedMaterial(c.materials.Tinted(Color::white()));
    ShadowCasting::Add(*blade, 0.9f);
    return FinishHazard(go, true);
}

// Builds three blades round a raised hub. The rotor is a child so that its spin leaves the placed
// object's rotation alone, and the hub's cylinder is tipped by 90 degrees to lie along the spin
// axis.
GameObject* BuildFan(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "FanHandler");
    GameObject* rotor = Pivot(*go, "Rotor", {0.0f, 3.2f, 0.0f});
    rotor->AddComponent<FanHandler>()->speed = o.settings.Float("speed");
    c.CreateShape(PrimitiveType::Cylinder, "Hub", rotor->transform(), c.materials.hazardFrame, Vector3::zero(),
                  {0.6f, 0.2f, 0.6f}, Quaternion::Euler(90.0f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i) {
        GameObject* arm = Pivot(*rotor, "Arm", Vector3::zero());
        arm->name = fmt::format("Arm {}", i);
        arm->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 120.0f * static_cast<float>(i)));
        // A blade runs from 0.2 to 3.2 out from the hub, and the hub is 3.2 up, so a blade
        // pointing straight down just reaches the road. The turn belongs to the arm, which lets
        // all three blades use the same offset.
        CuttingBox(c, arm->transform(), "Blade", kCut, Vector3::zero(), {0.6f, 3.0f, 0.1f}, {0.0f, 1.7f, 0.0f});
    }
    return FinishHazard(go, false);
}

// Builds a sweater shape out of a body and two sleeves. It has one trigger, on the parent of the
// three drawn boxes, so a touch counts once however many of them are crossed.
GameObject* BuildSweater(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "SweaterHandler");
    go->AddComponent<SweaterHandler>()->size = o.settings.Float("size");
    GameObject* body = GameObject::Create("Sweater", &go->transform());
    body->tag = kCut;
    body->layer = c.Layer(kObstacleLayer);
    auto* trigger = body->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // The width of 4.4 runs from one sleeve end to the other, from -2.2 to 2.2, at full height.
    // The space below the sleeves therefore cuts as well, though nothing is drawn there.
    trigger->size = {4.4f, 2.0f, 0.4f};
    trigger->center = {0.0f, 1.0f, 0.0f};
    const auto wool = c.materials.Tinted(kWool);
    c.CreateShape(PrimitiveType::Cube, "Body", body->transform(), wool, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 0.4f});
    c.CreateShape(PrimitiveType::Cube, "Left Sleeve", body->transform(), wool, {-1.6f, 1.6f, 0.0f}, {1.2f, 0.5f, 0.35f});
    c.CreateShape(PrimitiveType::Cube, "Right Sleeve", body->transform(), wool, {1.6f, 1.6f, 0.0f}, {1.2f, 0.5f, 0.35f});
    return FinishHazard(go, false);
}

GameObject* BuildWreckingBall(const PlacedObject& o, LevelBuildContext& c) {
    // The ball swings its pivot's local rotation, so the pivot is a child of the placed object.
    GameObject* go = c.CreatePlaced(o, "WrBallHandler");
    const float hang = 7.0f;
    // The pivot is 8 up and the ball hangs 7 below it, so at rest the ball's centre is at 1 and,
    // with a radius of 1, it just touches the road. Changing hang moves the pivot and keeps this
    // contact.
    GameObject* pivot = Pivot(*go, "Pivot", {0.0f, hang + 1.0f, 0.0f});
    auto* ball = pivot->AddComponent<WrBallHandler>();
    ball->time = o.settings.Float("time");
    ball->reach = o.settings.Float("reach");
    // The cylinder is two units tall at scale 1, hence half the hanging length as its scale: 3.5
    // gives a chain 7 long, centred halfway down.
    c.CreateShape(PrimitiveType::Cylinder, "Chain", pivot->transform(), c.materials.hazardFrame, {0.0f, -0.5f * hang, 0.0f},
                  {0.1f, 0.5f * hang, 0.1f});
    GameObject* weight = GameObject::Create("Ball", &pivot->transform());
    weight->tag = kDeadly;
    weight->layer = c.Layer(kObstacleLayer);
    weight->transform().SetLocalPosition({0.0f, -hang, 0.0f});
    auto* trigger = weight->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 1.0f;
    c.CreateShape(PrimitiveType::Sphere, "Mesh", weight->transform(), c.materials.warning, Vector3::zero(),
                  {2.0f, 2.0f, 2.0f});
    ShadowCasting::Add(*weight, 1.1f);
    return FinishHazard(go, true, "game_stone");
}

// Every configuration of a fire wall may light only throwers the wall has.
void CheckFireWall(const PlacedObject& o, const KindCheckContext&, const KindReport& report) {
    // Masks from 0 up to 2^count - 1 use only existing throwers. With three throwers 7 passes and
    // 8 is reported. Each offending item gets its own report, numbered from 0; negative masks are
    // left to the setting's own limit.
    const int count = o.settings.Int("throwers");
    const std::vector<int> pattern = o.settings.Ints("pattern");
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] >= (1 << count)) {
            report("pattern", fmt::format("'pattern' item {} lights a thrower beyond the wall's {} (bits 0 to {})", i, count, count - 1));
        }
    }
}

// Bundles the parts every hazard has. The check is left unset, so a kind with a rule across
// several settings must add it before being registered.
LevelKind Hazard(std::string name, std::string summary, std::vector<SettingSpec> settings,
                 std::function<GameObject*(const PlacedObject&, LevelBuildContext&)> build) {
    LevelKind k;
    k.name = std::move(name);
    k.summary = std::move(summary);
    k.settings = std::move(settings);
    k.build = std::move(build);
    return k;
}
}  // namespace

void HazardKinds::Register(LevelKinds& kinds) {
    // The upper bound excludes 10 because the period 1.2 x (10 - speed) would shrink to zero
    // there. The default of 5 repeats every 6 s.
    kinds.Add(Hazard("ScissorHandler", "scissor blades across the road that snap shut and reopen; blades tagged \"Obstacle\"",
                     {S::Number("speed", 5.0, "0-10 scale, higher is faster: a stroke repeats every 1.2 x (10 - speed) s")
                          .AtLeast(0).Below(10),
                      S::Number("size", 1.0, "uniform scale").Above(0).AtMost(5)},
                     BuildScissor));
    // Zero is excluded because moveSpeed is a divisor. A value of 2 halves the period from 1.3 s
    // to 0.65 s.
    kinds.Add(Hazard("Scrissor", "scissors that open and close, and may slide up and back; blades tagged \"Obstacle\"",
                     {S::Flag("moveLeftRight", false, "also slide the scissors up 11.07 units and back"),
                      S::Number("moveSpeed", 1.0, "divides every duration: a stroke repeats every 1.3 / moveSpeed s")
                          .Above(0).AtMost(10)},
                     BuildScrissor));
    kinds.Add(Hazard("NeedlesHandler", "a row of needles shooting between two walls and back; needles tagged \"Obstacle\"",
                     {S::Number("totalTime", 4.0, "seconds of one cycle without the extra pauses").Above(0).AtMost(30),
                      S::Number("extraPauseTime", 0.0, "seconds the needles wait at each wall").AtLeast(0).AtMost(30),
                      S::OptionalNumber("distance", "units between the walls; road width + 1 when left out").AtLeast(1).AtMost(40)},
                     BuildNeedleWall));
    // The limits allow up to 9 x 20 = 180 needles, each with its own objects and trigger. The
    // smallest spacing of 0.3 still exceeds the needle width of 0.18, so neighbours do not
    // overlap.
    kinds.Add(Hazard("Neadles", "a field of needles popping up in a travelling wave; needles tagged \"Obstacle\"",
                     {S::Number("speed", 1.0, "how fast the wave travels across the field").Above(0).AtMost(20),
                      S::Number("delay", 3.0, "seconds between the starts of successive waves").Above(0).AtMost(30),
                      S::Integer("columns", 3, "needles across the road").AtLeast(1).AtMost(9),
                      S::Integer("rows", 3, "needles along the runner's way").AtLeast(1).AtMost(20),
                      S::Number("spacing", 1.8, "units between neighbouring needles").AtLeast(0.3).AtMost(5)},
                     BuildNeedleField));
    // The limit of 255 is eight bits, one for each of the at most eight throwers. The default
    // pattern lights three throwers one after another from the left; a wall of two needs a pattern
    // of its own, since 4 asks for a third.
    LevelKind fire = Hazard(
        "FireWallConfigurator", "flame throwers across the road burning in turn; flames tagged \"Obstacle\", live 0.3 s late",
        {S::Number("step", 2.0, "seconds each configuration burns").Above(0).AtMost(20),
         S::Integer("throwers", 3, "flame throwers across the road, left to right").AtLeast(1).AtMost(8),
         S::Integers("pattern", {1, 2, 4}, "configurations in burning order; each lights the throwers of its bits (1 = leftmost)")
             .Items(1, 16)
             .AtLeast(0)
             .AtMost(255)},
        BuildFireWall);
    // The check has to be attached before Add, which is handed the kind as it stands.
    fire.check = CheckFireWall;
    kinds.Add(fire);
    kinds.Add(Hazard("FallingBlades", "two blades pulled up and dropped in turn; blades tagged \"DeadlyObs\"", {},
                     BuildFallingBlades));
    kinds.Add(Hazard("Hammer", "a hammer raised slowly and slammed across the road every 3 s; head tagged \"DeadlyObs\"", {},
                     BuildHammer));
    kinds.Add(Hazard("SawHandler", "a spinning saw sliding to and fro across the road; blade tagged \"Obstacle\"",
                     {S::Number("reach", 2.5, "units to the right of centre of the far end; the saw starts as far left")
                          .AtLeast(-6).AtMost(6),
                      S::Number("speed", 2.0, "seconds for one pass").Above(0).AtMost(20),
                      S::Number("rotSpeed", 50.0, "blade spin: -10 x rotSpeed degrees per second").AtLeast(-1000).AtMost(1000)},
                     BuildSaw));
    // The default of 20 turns the fan 200 degrees per second, so with three blades one passes the
    // lowest point every 0.6 s. A negative speed turns it the other way.
    kinds.Add(Hazard("FanHandler", "a fan spinning above the road facing the runner; blades tagged \"Obstacle\"",
                     {S::Number("speed", 20.0, "spin: 10 x speed degrees per second").AtLeast(-1000).AtMost(1000)}, BuildFan));
    kinds.Add(Hazard("SweaterHandler", "a static sweater across the road; tagged \"Obstacle\"",
                     {S::Number("size", 1.0, "uniform scale").Above(0).AtMost(5)}, BuildSweater));
    kinds.Add(Hazard("WrBallHandler", "a wrecking ball swinging across the road; ball tagged \"DeadlyObs\"",
                     {S::Number("time", 2.0, "seconds for one swing").Above(0).AtMost(20),
                      S::Number("reach", 90.0, "degrees of the whole swing").Above(0).AtMost(340)},
                     BuildWreckingBall));
}
