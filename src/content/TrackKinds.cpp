/*
 * Registers the level kinds that make up the track: road pieces, ramps, walls, gaps and trigger
 * boxes. Register describes each kind's settings and ties it to a build function, and where needed
 * to a check that reports bad placements and an extent that tells which stretch it covers.
 * Builders start from CreatePlaced and hang meshes, colliders or child objects on the result,
 * taking lengths the level leaves out from the level config. Percents fall along the runner's way,
 * so a span is entered at `to` and left at `from`.
 */
#include "flow/LevelData.h"
#include "TrackKinds.h"
#include "LevelBuildContext.h"
#include "LevelKinds.h"
#include "SwingKinds.h"
#include "TrackMeshes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {
using S = SettingSpec;
using P = LevelKind::Placement;

// Layers of the contact vocabulary that the track carries.
constexpr const char* kGround = "Ground";
constexpr const char* kRamp = "Ramp";
constexpr const char* kSplitWall = "Split Wall";
// Trigger volumes sit where neither the lane-limit rays, the ground test nor the opponent's steering
// look, so they are felt only as contacts.
constexpr const char* kZoneLayer = "Ignore Raycast";

// The collider uses the same mesh as the filter, so a solid piece is hit just where it is drawn.
// The filter's copy must come first, since the last line moves the mesh away.
void AddMesh(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, bool solid) {
    go.AddComponent<MeshFilter>()->sharedMesh = mesh;
    go.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    if (solid) go.AddComponent<MeshCollider>()->sharedMesh = std::move(mesh);
}

std::shared_ptr<Material> Paint(const PlacedObject& o, LevelBuildContext& c, const std::shared_ptr<Material>& fallback) {
    // A tinted material is asked for only when the piece names a colour; otherwise it uses the
    // palette material passed in.
    return o.settings.Has("color") ? c.materials.Tinted(o.settings.Tint("color")) : fallback;
}

// The stretch a point object covers from its percent forward along the runner's way.
std::function<std::pair<double, double>(const PlacedObject&, const KindCheckContext&)> ForwardExtent(
    float LevelConfig::*defaultLength) {
    // The lambda keeps a pointer to the config member, not a length, so the default is read from
    // the config of the level being checked.
    return [defaultLength](const PlacedObject& o, const KindCheckContext& c) -> std::pair<double, double> {
        if (!o.percent) return {0.0, 0.0};
        const double length = o.settings.Float("length", c.config.*defaultLength);
        // Forward means a lower percent: 10 units from percent 0.5 on a 500-unit path cover 0.48
        // to 0.5. A piece reaching past the path's end is cut off at 0.
        return {std::max(0.0, *o.percent - length * c.PercentPerUnit()), *o.percent};
    };
}

GameObject* BuildRoad(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Road");
    go->layer = c.Layer(kGround);
    go->AddComponent<Road>();
    const float width = o.settings.Float("width", c.config.roadWidth);
    const float thickness = o.settings.Float("thickness", c.config.roadThickness);
    // Sampled from the entry percent down to the exit, so the frames follow the runner's way;
    // roadSampleStep sets how closely the slab follows a curve.
    const auto frames = c.FramesBetween(o.to, o.from, c.config.roadSampleStep);
    // The top surface lies at the object's height and the thickness goes downward, so a thicker
    // road does not lift the runner. The object's local position is passed as the origin the
    // vertices are laid out from.
    auto mesh = TrackMeshes::Slab(frames, o.lateral, width * 0.5f, o.height, o.height - thickness,
                                  go->transform().localPosition());
    AddMesh(*go, std::move(mesh), Paint(o, c, c.materials.road), true);
    return go;
}

GameObject* BuildRoadPlatform(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "RoadPlatform");
    go->layer = c.Layer(kGround);
    go->AddComponent<Road>();
    const float width = o.settings.Float("width", c.config.roadWidth);
    const float thickness = o.settings.Float("thickness", c.config.roadThickness);
    const float length = o.settings.Float("length");
    // Puts the top surface at y = 0 and the near edge at z = 0. With thickness 1 and length 12 the
    // center is (0, -0.5, 6), so the slab spans y from -1 to 0 and z from 0 to 12.
    const Vector3 center{0.0f, -thickness * 0.5f, length * 0.5f};
    const Vector3 size{width, thickness, length};
    c.CreateShape(PrimitiveType::Cube, "Slab", go->transform(), Paint(o, c, c.materials.roadBlock), center, size);
    // The collider repeats the slab's center and size; change them together, or the runner would
    // stand above or below what is drawn.
    auto* box = go->AddComponent<BoxCollider>();
    box->center = center;
    box->size = size;
    return go;
}

GameObject* BuildRamp(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Ramp");
    go->layer = c.Layer(kRamp);
    // Width, length and height are all floats, so swapping two of them would still compile.
    auto mesh = TrackMeshes::Wedge(o.settings.Float("width", c.config.roadWidth),
                                   o.settings.Float("length", c.config.rampLength),
                                   o.settings.Float("height", c.config.rampHeight));
    AddMesh(*go, std::move(mesh), Paint(o, c, c.materials.ramp), true);
    return go;
}

GameObject* BuildSplitWall(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "SplitWall");
    go->layer = c.Layer(kSplitWall);
    const float height = o.settings.Float("height", c.config.wallHeight);
    const float half = o.settings.Float("thickness", c.config.wallThickness) * 0.5f;
    const auto frames = c.FramesBetween(o.to, o.from, c.config.roadSampleStep);
    const Vector3 origin = go->transform().localPosition();
    std::vector<float> sides{o.lateral};
    // A mirrored wall is added only when the two would not overlap. With thickness 0.5, half is
    // 0.25: at lateral 0.2 the walls would cover -0.05 to 0.45 and -0.45 to 0.05, so one is built;
    // at lateral 3 both are.
    if (o.settings.Bool("mirror") && std::abs(o.lateral) > half) sides.push_back(-o.lateral);
    for (const float lateral : sides) {
        GameObject* wall = GameObject::Create(sides.size() == 1 ? "Wall" : (lateral < 0 ? "Wall Left" : "Wall Right"),
                                              &go->transform());
        // The colliders sit on the wall children, and a child does not take over its parent's
        // layer, so it is set again here for the lane-limit rays to find.
        wall->layer = go->layer;
        // The wall's foot sinks a little into the road so no seam shows between them.
        AddMesh(*wall, TrackMeshes::Slab(frames, lateral, half, o.height + height, o.height - 0.1f, origin),
                Paint(o, c, c.materials.wall), true);
    }
    return go;
}

// A trigger box under `parent` tagged `tag`, standing on the road at a root-space frame.
GameObject* ZoneBox(LevelBuildContext& c, Transform& parent, const char* tag, const PathFrame& at, float lateral,
                    float height, const Vector3& size, const Quaternion& rotation) {
    GameObject* zone = GameObject::Create(tag, &parent);
    zone->tag = tag;
    zone->layer = c.Layer(kZoneLayer);
    zone->transform().SetLocalPosition(c.ToLocal(parent, at.At(lateral, height)));
    // The given rotation is relative to the level root while SetRotation takes a world rotation,
    // so the root's own turn is applied first. Without it the box would be askew in a turned
    // level.
    zone->transform().SetRotation(c.root.rotation() * rotation);
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // Raises the box by half its height so that its foot, not its middle, rests at the zone's
    // position: a size.y of 4 gives a center at 2 and a reach from 0 to 4.
    box->center = Vector3(0.0f, size.y * 0.5f, 0.0f);
    return zone;
}

GameObject* BuildWallZone(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "WallZone");
    // One box along the chord of the span, widened by how far the path bows away from that chord, so
    // the runner stays inside it from end to end and the camera does not flicker.
    const PathFrame near = c.FrameAt(o.to), far = c.FrameAt(o.from);
    const Vector3 chord = far.position - near.position;
    const float length = chord.magnitude();
    // A span whose ends nearly coincide has no usable chord direction, and dividing by its length
    // would blow up, so the path's forward is used.
    const Vector3 dir = length > 1e-4f ? Vector3(chord / length) : near.forward;
    float bow = 0.0f;
    for (const PathFrame& f : c.FramesBetween(o.to, o.from, c.config.roadSampleStep)) {
        const Vector3 d = f.position - near.position;
        // Taking away the part of d along the chord leaves the sideways offset. With a chord along
        // z and d = (3, 0, 10), the dot product is 10, the rest is (3, 0, 0) and the bow becomes
        // 3.
        bow = std::max(bow, Vector3(d - dir * Vector3::Dot(d, dir)).magnitude());
    }
    // The bow is added on both sides because the box is centered on the chord and the path may
    // bend either way: a width of 10 with a bow of 3 gives 16.
    const float width = o.settings.Float("width", c.config.roadWidth + 2.0f) + 2.0f * bow;
    const float height = o.settings.Float("height", c.config.wallZoneHeight);
    PathFrame middle = near;
    // Only the position moves to the chord's midpoint; the lateral and height offsets are still
    // measured along the near frame's axes.
    middle.position = (near.position + far.position) * 0.5f;
    // The foot goes 1 unit under the road and the height grows by the same 1, so the top stays
    // put: a height of 6 on a road at 0 spans -1 to 6.
    ZoneBox(c, go->transform(), "Wall Zone", middle, o.lateral, o.height - 1.0f, {width, height + 1.0f, length},
            Quaternion::LookRotation(dir, near.up));
    return go;
}

GameObject* BuildGap(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "Gap");
    // For "run" and "jump" the gap is just the placed object, with nothing to touch.
    if (o.settings.Text("crossing") != "swing") return go;
    // A swing across, laid as a SwingGap lays its own, from the distances before and past the gap.
    SwingKinds::Swing swing;
    swing.gapNear = o.to;
    swing.gapFar = o.from;
    // Ahead counts units along the runner's way, so the minus sign steps back before the gap. For
    // a gap from 0.5 to 0.48 on a 500-unit path, 5 units each way put the trigger at 0.51 and the
    // landing at 0.47.
    swing.trigger = c.Ahead(o.to, -o.settings.Float("triggerDistance", c.config.swingTriggerDistance));
    swing.landing = c.Ahead(o.from, o.settings.Float("landingDistance", c.config.swingLandingDistance));
    swing.lateral = o.lateral;
    swing.height = o.height;
    swing.hangHeight = o.settings.Float("hangHeight", c.config.swingHangHeight);
    // 0 stands for "not given": BuildSwing then divides the distance from trigger to landing by
    // the swing speed, so 20 units at speed 10 last 2 seconds.
    swing.swingTime = o.settings.Float("swingTime", 0.0f);
    SwingKinds::BuildSwing(*go, swing, c);
    return go;
}

GameObject* BuildTrigger(const PlacedObject& o, LevelBuildContext& c) {
    const std::string tag = o.settings.Text("tag");
    GameObject* go = c.CreatePlaced(o, tag);
    go->tag = tag;
    go->layer = c.Layer(kZoneLayer);
    const Vector3 size = o.settings.Vec3("size");
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // Lifted by half its height, as in ZoneBox, so the box stands on its place instead of being
    // half sunk.
    box->center = Vector3(0.0f, size.y * 0.5f, 0.0f);
    return go;
}

void CheckGap(const PlacedObject& o, const KindCheckContext& c, const KindReport& report) {
    const float length = c.Units(o.from, o.to);
    const std::string crossing = o.settings.Text("crossing");
    // Only a gap crossed on foot has a length limit here; a "jump" gap passes this check at any
    // length.
    if (crossing == "run" && length > c.config.maxRunGap) {
        report("crossing", fmt::format("a gap crossed on foot is at most {:.1f} units long; this one is {:.1f} "
                                       "(give it \"crossing\": \"swing\")",
                                       c.config.maxRunGap, length));
    }
    if (crossing != "swing") return;
    const double unit = c.PercentPerUnit();
    const float triggerDistance = o.settings.Float("triggerDistance", c.config.swingTriggerDistance);
    const float landingDistance = o.settings.Float("landingDistance", c.config.swingLandingDistance);
    // The same places BuildGap computes, tested before anything is built. With `to` at 0.995, 5
    // units on a 500-unit path give 1.005, which is before the start. Both ends are tested, so one
    // gap can get two reports.
    if (o.to + triggerDistance * unit > 1.0) {
        report("triggerDistance", "the swing trigger would stand before the path begins (percent 1)");
    }
    if (o.from - landingDistance * unit < 0.0) {
        report("landingDistance", "the swing would land past the path's end (percent 0)");
    }
}

void CheckTrigger(const PlacedObject& o, const KindCheckContext&, const KindReport& report) {
    const Vector3 size = o.settings.Vec3("size");
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) report("size", "'size' must be above 0 on every axis");
    const std::string tag = o.settings.Text("tag");
    // The tag setting accepts four names, but these two also need a component that BuildTrigger
    // does not add, so they are reported here. "Wall Zone" and "Jump Finish" pass.
    if (tag == "Jump Zone") {
        report("tag", "a 'Jump Zone' needs a JumpPad on its parent: a plain Trigger has none");
    } else if (tag == "Swing Trigger") {
        report("tag", "a 'Swing Trigger' needs a SwingRope on it or above it: cross gaps with a Gap whose "
                      "'crossing' is \"swing\"");
    }
}
}  // namespace

void TrackKinds::Register(LevelKinds& kinds) {
    // These three specs are shared by several kinds, so changing a limit here changes it for every
    // kind that lists it. They carry no default: the builders fall back on the config or the
    // palette.
    const S color = S::OptionalTint("color", "the piece's own colour instead of the track palette's");
    const S width = S::OptionalNumber("width", "units across; the level config's road width when left out").AtLeast(1).AtMost(40);
    const S thickness = S::OptionalNumber("thickness", "units of slab under the top surface").Above(0).AtMost(10);

    LevelKind road;
    road.name = "Road";
    road.placement = P::Span;
    road.summary = "road that follows the path between two percents, curving with it; layer \"Ground\"";
    road.settings = {width, thickness, color};
    road.cover = LevelKind::Cover::Ground;
    road.build = BuildRoad;
    kinds.Add(road);

    LevelKind platform;
    platform.name = "RoadPlatform";
    platform.summary = "a straight road piece from its place forward; layer \"Ground\"";
    platform.settings = {S::Number("length", 12.0, "units along the runner's way").AtLeast(1).AtMost(200), width, thickness, color};
    platform.cover = LevelKind::Cover::Ground;
    // ForwardExtent does not fit here, as it falls back on a config length, while this kind's
    // length has its own default of 12. On a 500-unit path that is 0.024, so a platform at 0.5
    // covers 0.476 to 0.5.
    platform.extent = [](const PlacedObject& o, const KindCheckContext& c) -> std::pair<double, double> {
        if (!o.percent) return {0.0, 0.0};
        return {std::max(0.0, *o.percent - o.settings.Float("length") * c.PercentPerUnit()), *o.percent};
    };
    platform.build = BuildRoadPlatform;
    kinds.Add(platform);

    LevelKind ramp;
    ramp.name = "Ramp";
    ramp.summary = "a wedge rising along the runner's way; layer \"Ramp\": ground, and a lane limit beside it";
    ramp.settings = {S::OptionalNumber("length", "units along the runner's way").AtLeast(0.5).AtMost(60),
                     S::OptionalNumber("height", "units at its top edge").Above(0).AtMost(15), width, color};
    ramp.cover = LevelKind::Cover::Ground;
    // Must name the same config field BuildRamp falls back on, or the stretch counted as ground
    // would differ from the ramp that is built.
    ramp.extent = ForwardExtent(&LevelConfig::rampLength);
    ramp.build = BuildRamp;
    kinds.Add(ramp);

    LevelKind wall;
    wall.name = "SplitWall";
    wall.placement = P::Span;
    wall.summary = "a wall along the path at 'lateral' that the lane-limit rays stop at; layer \"Split Wall\"";
    wall.settings = {S::OptionalNumber("height", "units above the road").AtLeast(0.6).AtMost(20),
                     S::OptionalNumber("thickness", "units across").Above(0).AtMost(4),
                     S::Flag("mirror", false, "a second wall at −lateral: a corridor"), color};
    wall.build = BuildSplitWall;
    kinds.Add(wall);

    LevelKind zone;
    zone.name = "WallZone";
    zone.placement = P::Span;
    zone.summary = "a trigger tagged \"Wall Zone\": the wall camera while the runner is inside";
    zone.settings = {S::OptionalNumber("width", "units across; road width + 2 when left out").AtLeast(1).AtMost(60),
                     S::OptionalNumber("height", "units above the road").AtLeast(0.5).AtMost(30)};
    zone.build = BuildWallZone;
    kinds.Add(zone);

    LevelKind gap;
    gap.name = "Gap";
    gap.placement = P::Span;
    gap.summary = "no road between two percents, with its way across: a swing rope, or a short run";
    // The trigger and landing are given here as distances in units from the gap's edges, whereas a
    // SwingGap takes them as percents of the path.
    gap.settings = {
        S::OneOf("crossing", {"swing", "run", "jump"}, "swing",
                 "how the runner gets across: on a rope, on foot, or thrown over by a JumpPad before it"),
        S::OptionalNumber("swingTime", "seconds the swing lasts; the swing's length / swingSpeed when left out").Above(0).AtMost(10),
        S::OptionalNumber("hangHeight", "units of the hang point above the gap's middle").AtLeast(2).AtMost(30),
        S::OptionalNumber("triggerDistance", "units before the gap at which the swing starts").AtLeast(0).AtMost(20),
        S::OptionalNumber("landingDistance", "units past the gap at which the swing ends").AtLeast(0).AtMost(20),
    };
    gap.cover = LevelKind::Cover::Gap;
    gap.check = CheckGap;
    gap.build = BuildGap;
    kinds.Add(gap);

    LevelKind trigger;
    trigger.name = "Trigger";
    trigger.summary = "a plain trigger box tagged as the contact vocabulary names it";
    trigger.settings = {S::OneOf("tag", {"Wall Zone", "Jump Finish", "Jump Zone", "Swing Trigger"}, "the contact it makes"),
                        S::Point("size", Vector3(8.0f, 4.0f, 1.0f), "units across, up and along").Above(0).AtMost(100)};
    trigger.check = CheckTrigger;
    trigger.build = BuildTrigger;
    kinds.Add(trigger);
}
