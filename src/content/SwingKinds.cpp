#include "SwingKinds.h"
#include "LevelBuildContext.h"
#include "LevelConfig.h"
#include "LevelKinds.h"
#include "LevelMaterials.h"
#include "body/SwingRope.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "track/JumpPad.h"
#include "track/PropulsionTarget.h"
#include <algorithm>
#include <fmt/format.h>

namespace {
using S = SettingSpec;
using P = LevelKind::Placement;

// Trigger volumes sit where neither the lane-limit rays, the ground test nor the opponent's steering
// look, so they are felt only as contacts.
constexpr const char* kZoneLayer = "Ignore Raycast";
constexpr float kZoneHeight = 4.0f;      // units the trigger boxes reach up from the road
constexpr float kZoneDepth = 1.0f;       // units along the runner's way
// The swing trigger is thin: the rope's length is taken where the runner touches it, and the arc dips
// below the road on the near side by as much as that touch stands back from the gap.
constexpr float kSwingTriggerDepth = 0.2f;
constexpr float kHangKnotSize = 0.8f;    // the knot the rope ties to
constexpr float kPadLength = 2.4f;       // the pad's plate, units along the way
constexpr float kPadThickness = 0.12f;   // it sits on the road without tripping the runner
constexpr float kPadBounceTime = 0.35f;  // s: the plate springs up when a runner takes off
constexpr float kPadBounceHeight = 1.6f; // the plate's spring stretches to this times its thickness

GameObject* Zone(LevelBuildContext& c, Transform& parent, const char* tag, const PathFrame& at, float lateral,
                 float height, float width, float depth = kZoneDepth) {
    GameObject* zone = GameObject::Create(tag, &parent);
    zone->tag = tag;
    zone->layer = c.Layer(kZoneLayer);
    zone->transform().SetLocalPosition(c.ToLocal(parent, at.At(lateral, height)));
    zone->transform().SetRotation(c.root.rotation() * at.rotation());
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(width, kZoneHeight, depth);
    box->center = Vector3(0.0f, kZoneHeight * 0.5f, 0.0f);
    return zone;
}

SwingKinds::Swing SwingOf(const PlacedObject& o, const LevelConfig& config, double percentPerUnit) {
    SwingKinds::Swing s;
    s.gapNear = o.to;
    s.gapFar = o.from;
    s.trigger = o.settings.Float("trigger", static_cast<float>(o.to + config.swingTriggerDistance * percentPerUnit));
    s.landing = o.settings.Float("landing", static_cast<float>(o.from - config.swingLandingDistance * percentPerUnit));
    s.lateral = o.lateral;
    s.height = o.height;
    s.hangHeight = o.settings.Float("hangHeight", config.swingHangHeight);
    s.swingTime = o.settings.Float("swingTime", 0.0f);
    return s;
}

GameObject* BuildSwingGap(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "SwingGap");
    const double unit = c.pathLength() > 0.0f ? 1.0 / c.pathLength() : 0.0;
    SwingKinds::BuildSwing(*go, SwingOf(o, c.config, unit), c);
    return go;
}

void CheckSwingGap(const PlacedObject& o, const KindCheckContext& c, const KindReport& report) {
    const SwingKinds::Swing s = SwingOf(o, c.config, c.PercentPerUnit());
    if (s.trigger > 1.0) report("trigger", "the swing trigger would stand before the path begins (percent 1)");
    if (s.landing < 0.0) report("landing", "the swing would land past the path's end (percent 0)");
    if (s.trigger < s.gapNear) {
        report("trigger", fmt::format("'trigger' must lie before the gap (at percent {:.5f} or above)", s.gapNear));
    }
    if (s.landing >= s.trigger) {
        report("landing", "'landing' must lie after the trigger");
    } else if (s.landing > s.gapFar) {
        report("landing", fmt::format("'landing' must lie past the gap, on road (at percent {:.5f} or below)", s.gapFar));
    }
}

// The pad's plate springs up and settles once, each time its animator is switched on.
void AddBounce(GameObject& zone, GameObject& plate) {
    auto* bounce = zone.AddComponent<Animator>();
    Animator::State state;
    state.name = "Bounce";
    state.clip.name = "Bounce";
    state.clip.length = kPadBounceTime;
    state.clip.loop = false;
    const Ref<GameObject> platePart = &plate;
    const Vector3 rest = plate.transform().localScale();
    Animator* self = bounce;
    state.clip.pose = [platePart, rest, self](float t, float) {
        GameObject* p = platePart.get();
        if (p == nullptr) return;
        const float k = t < 1.0f ? std::sin(t * 3.14159265f) : 0.0f;
        p->transform().SetLocalScale(Vector3(rest.x, rest.y * (1.0f + (kPadBounceHeight - 1.0f) * k), rest.z));
        // Done: off again, so the next take-off bounces from the start.
        if (t >= 1.0f) {
            self->SetEnabled(false);
            self->Play("Bounce");
        }
    };
    bounce->AddState(std::move(state));
    bounce->SetEnabled(false);
}

double PadTarget(const PlacedObject& o, const LevelConfig& config, double percentPerUnit) {
    const double at = o.percent.value_or(0.0);
    return o.settings.Float("target", static_cast<float>(at - config.jumpPadDistance * percentPerUnit));
}

GameObject* BuildJumpPad(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "JumpPad");
    const double unit = c.pathLength() > 0.0f ? 1.0 / c.pathLength() : 0.0;
    const double target = PadTarget(o, c.config, unit);
    const float width = c.config.roadWidth - 1.0f;

    GameObject* plate = c.CreateShape(PrimitiveType::Cube, "Plate", go->transform(), c.materials.pad,
                                      Vector3(0.0f, kPadThickness * 0.5f, kPadLength * 0.5f),
                                      Vector3(width, kPadThickness, kPadLength));
    const PathFrame at = c.FrameAt(o.percent.value_or(0.0));
    GameObject* zone = Zone(c, go->transform(), "Jump Zone", at, o.lateral, o.height, width);
    AddBounce(*zone, *plate);

    // The landing point on the path, in the pad's lane.
    const PathFrame land = c.FrameAt(target);
    GameObject* marker = GameObject::Create("Target", &go->transform());
    marker->transform().SetLocalPosition(c.ToLocal(go->transform(), land.At(o.lateral, o.height)));
    marker->AddComponent<PropulsionTarget>();

    auto* pad = go->AddComponent<JumpPad>();
    pad->taregtPosition = c.ToWorld(land.At(o.lateral, o.height));
    pad->targetPercent = static_cast<float>(target);
    pad->mySpline = &c.path;
    pad->targetMarker = marker;
    return go;
}

void CheckJumpPad(const PlacedObject& o, const KindCheckContext& c, const KindReport& report) {
    if (!o.percent) {
        report("percent", "a JumpPad is placed by 'percent': its target is a percent further along the path");
        return;
    }
    const double target = PadTarget(o, c.config, c.PercentPerUnit());
    if (target >= *o.percent) {
        report("target", "'target' must lie after the pad");
    } else if (target < 0.0) {
        report("target", "the jump would land past the path's end (percent 0)");
    }
}
}  // namespace

void SwingKinds::BuildSwing(GameObject& owner, const Swing& s, LevelBuildContext& c) {
    // The hang point: above the middle of the gap, a yarn knot the thrown rope ties to.
    const PathFrame middle = c.FrameAt((s.gapNear + s.gapFar) * 0.5);
    GameObject* hang = c.CreateShape(PrimitiveType::Sphere, "Hang Point", owner.transform(), c.materials.hangPoint,
                                     c.ToLocal(owner.transform(), middle.At(s.lateral, s.height + s.hangHeight)),
                                     Vector3(kHangKnotSize, kHangKnotSize, kHangKnotSize));
    const PathFrame at = c.FrameAt(s.trigger);
    GameObject* trigger = Zone(c, owner.transform(), "Swing Trigger", at, s.lateral, s.height, c.config.roadWidth + 2.0f,
                               kSwingTriggerDepth);
    auto* rope = trigger->AddComponent<SwingRope>();
    rope->hangPoint = hang;
    rope->landingPoint = static_cast<float>(s.landing);
    const float travel = static_cast<float>(s.trigger - s.landing) * c.pathLength();
    rope->swingTime = s.swingTime > 0.0f ? s.swingTime : travel / c.config.swingSpeed;
}

void SwingKinds::Register(LevelKinds& kinds) {
    LevelKind swing;
    swing.name = "SwingGap";
    swing.placement = P::Span;
    swing.summary = "no road between two percents, crossed on a rope thrown to a hang point above the gap's middle";
    swing.settings = {
        S::OptionalNumber("trigger", "percent where the swing starts, before the gap; triggerDistance (config) before it "
                                     "when left out").AtLeast(0).AtMost(1),
        S::OptionalNumber("landing", "percent where the swing ends, past the gap; landingDistance (config) past it "
                                     "when left out").AtLeast(0).AtMost(1),
        S::OptionalNumber("hangHeight", "units of the hang point above the gap's middle").AtLeast(2).AtMost(30),
        S::OptionalNumber("swingTime", "seconds the swing lasts; the swing's length / swingSpeed when left out").Above(0).AtMost(10),
    };
    swing.cover = LevelKind::Cover::Gap;
    swing.check = CheckSwingGap;
    swing.build = BuildSwingGap;
    kinds.Add(swing);

    LevelKind pad;
    pad.name = "JumpPad";
    pad.summary = "a pad whose \"Jump Zone\" launches the runner to a target further along the path";
    pad.settings = {
        S::OptionalNumber("target", "percent where the jump lands; jumpPadDistance (config) ahead when left out").AtLeast(0).AtMost(1),
    };
    pad.check = CheckJumpPad;
    pad.build = BuildJumpPad;
    kinds.Add(pad);
}
