#include "RunnerTemplate.h"
#include "MotorcycleTemplate.h"
#include "RunnerPoses.h"
#include "RunnerTuning.h"
#include "body/Colorizer.h"
#include "body/HealthListner.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "platform/anim/Animator.h"
#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/TubeGenerator.h"
#include "track/PropelRigidbody.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Parts are scaled in hundredths: the growth of parts 6–10 adds up to 0.0035 of scale, a third of
// their size. The part's children scale back up by kPartUnits so they are built in runner units.
constexpr float kPartScale = 0.01f;
constexpr float kPartUnits = 1.0f / kPartScale;
constexpr float kGrownPartStart = 1.05f;  // parts 6–10 are authored 5 % large; the runner's set-up undoes it
constexpr float kStartThickness = 0.13f;  // the ungrown yarn; the runner sets it again at set-up
constexpr int kPointsPerWinding = 8;
constexpr int kSampleRate = 2;
constexpr int kTubeSides = 6;
constexpr float kBoneShare = 0.7f;  // the bone's radius as a share of the winding's
constexpr float kShineOff = -10000.0f;
constexpr int kSwingRopePart = 7;  // the right forearm: its string is thrown as the swing rope

struct Joint {
    const char* name;
    const char* parent;  // nullptr: under "Armature"
    Vector3 position;    // local, runner units
};
// The figure stands on its origin: the feet at y 0, the head's top about 2.1 up. Left is −x.
constexpr Joint kJoints[] = {
    {"Hips", nullptr, {0.0f, 1.0f, 0.0f}},
    {"Spine", "Hips", {0.0f, 0.1f, 0.0f}},
    {"Chest", "Spine", {0.0f, 0.48f, 0.0f}},
    {"Neck", "Chest", {0.0f, 0.1f, 0.0f}},
    {"Shoulder.L", "Chest", {-0.3f, 0.0f, 0.0f}},
    {"Elbow.L", "Shoulder.L", {0.0f, -0.36f, 0.0f}},
    {"Shoulder.R", "Chest", {0.3f, 0.0f, 0.0f}},
    {"Elbow.R", "Shoulder.R", {0.0f, -0.36f, 0.0f}},
    {"Hip.L", "Hips", {-0.13f, -0.06f, 0.0f}},
    {"Knee.L", "Hip.L", {0.0f, -0.46f, 0.0f}},
    {"Hip.R", "Hips", {0.13f, -0.06f, 0.0f}},
    {"Knee.R", "Hip.R", {0.0f, -0.46f, 0.0f}},
};

// A limb: the joint it hangs from and the stretch of its yarn in that joint's space, from the path's
// start to its end. Paths run the way the body's colour gradient runs over them (legs and thighs
// upward, the rest downward), so a shrinking string unwinds toward its start.
struct Limb {
    const char* name;
    const char* joint;
    Vector3 from, to;
    float radiusX, radiusZ;  // of the winding
    bool ball;               // wound round a ball (the head) instead of a rod
};
constexpr Limb kLimbs[] = {
    {"Shin.L", "Knee.L", {0.0f, -0.46f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.085f, 0.085f, false},
    {"Shin.R", "Knee.R", {0.0f, -0.46f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.085f, 0.085f, false},
    {"Thigh.L", "Hip.L", {0.0f, -0.44f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.1f, 0.1f, false},
    {"Thigh.R", "Hip.R", {0.0f, -0.44f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.1f, 0.1f, false},
    {"Pelvis", "Hips", {0.0f, 0.14f, 0.0f}, {0.0f, -0.1f, 0.0f}, 0.2f, 0.14f, false},
    {"Torso", "Chest", {0.0f, 0.04f, 0.0f}, {0.0f, -0.44f, 0.0f}, 0.21f, 0.15f, false},
    {"Forearm.L", "Elbow.L", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.07f, 0.07f, false},
    {"Forearm.R", "Elbow.R", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.07f, 0.07f, false},
    {"UpperArm.L", "Shoulder.L", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.08f, 0.08f, false},
    {"UpperArm.R", "Shoulder.R", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.08f, 0.08f, false},
    {"Head", "Neck", {0.0f, 0.44f, 0.0f}, {0.0f, 0.02f, 0.0f}, 0.2f, 0.2f, true},
};

const Limb& FindLimb(const std::string& name) {
    for (const Limb& limb : kLimbs) {
        if (name == limb.name) return limb;
    }
    return kLimbs[0];  // the tuning has checked the name
}

Transform* FindJoint(const std::vector<GameObject*>& joints, const char* name) {
    for (GameObject* j : joints) {
        if (j->name == name) return &j->transform();
    }
    return nullptr;
}

Gradient BodyGradient(const RunnerTuning& tuning) {
    const int keys = std::min({tuning.octavesCount, Gradient::kMaxKeys, static_cast<int>(tuning.bodyColors.size())});
    std::vector<GradientColorKey> colorKeys;
    for (int i = 0; i < keys; ++i) {
        colorKeys.push_back({tuning.bodyColors[static_cast<size_t>(i)], static_cast<float>(i) / static_cast<float>(std::max(keys - 1, 1))});
    }
    const GradientAlphaKey alpha{1.0f, 1.0f};
    Gradient g;
    g.SetKeys(colorKeys.data(), keys, &alpha, 1);
    return g;
}

// The yarn wound round a limb: windings that touch (one per 1 / windingsPerUnit of length), eight
// points each, the normal pointing out from the limb. A ball's windings follow its surface.
std::vector<SplinePoint> Winding(const Limb& limb, float windingsPerUnit, const Gradient& colors, float colorFrom,
                                 float colorTo) {
    const Vector3 axis = limb.to - limb.from;
    const float length = axis.magnitude();
    const int windings = std::max(2, Mathf::RoundToInt(length * windingsPerUnit));
    const int count = windings * kPointsPerWinding + 1;
    std::vector<SplinePoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        const float angle = 2.0f * Mathf::PI * static_cast<float>(windings) * t;
        const float shape = limb.ball ? std::max(0.2f, std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f)))) : 1.0f;
        const Vector3 radial(std::cos(angle), 0.0f, std::sin(angle));
        const Vector3 position = limb.from + axis * t +
                                 Vector3(radial.x * limb.radiusX * shape, 0.0f, radial.z * limb.radiusZ * shape);
        const Color c = colors.Evaluate(colorFrom + (colorTo - colorFrom) * t);
        points.emplace_back(position, c, 1.0f, radial);
    }
    return points;
}

GameObject* Child(const char* name, Transform& parent, int layer) {
    GameObject* go = GameObject::Create(name, &parent);
    go->layer = layer;
    return go;
}

struct Materials {
    std::shared_ptr<Material> body, fever, loose, bone;
};

Materials MakeMaterials(const RunnerTuning& tuning) {
    Materials m;
    m.body = Material::Create("Runner Yarn", ShaderKind::Yarn);
    m.body->SetColor(Color::white());
    m.body->SetFloat("_ShinePos", kShineOff);
    m.body->SetInt("_IsFever", 0);
    m.body->SetVector("_Offset", Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    m.fever = Material::Create("Runner Fever Yarn", ShaderKind::Yarn);
    m.fever->SetColor(Color::white());
    m.fever->SetFloat("_ShinePos", kShineOff);
    m.loose = Material::Create("Loose Yarn", ShaderKind::Yarn);
    m.loose->SetColor(Color::white());
    m.bone = Material::Create("Runner Bone", ShaderKind::Lit);
    m.bone->SetColor(tuning.boneColor);
    return m;
}

// One part on its limb: "String", the emitter, the bone and the listener volume, in that order (the
// part takes its bone as child 2). Listener tiers are filled in once every part exists.
StringPart* BuildPart(int index, const RunnerTuning::Part& settings, const RunnerTuning& tuning, Transform& joint,
                      const Materials& materials, const Gradient& colors, int layer) {
    const Limb& limb = FindLimb(settings.limb);
    GameObject* go = Child(("Part " + std::to_string(index) + " " + limb.name).c_str(), joint, layer);
    const float authored = index >= 6 ? kPartScale * kGrownPartStart : kPartScale;
    go->transform().SetLocalScale(Vector3(authored, authored, authored));
    auto* part = go->AddComponent<StringPart>();
    part->myListnerID = settings.listenerId;
    part->hasBone = settings.hasBone;
    part->isHead = settings.isHead;
    part->shouldEmit = settings.shouldEmit;

    const Vector3 units(kPartUnits, kPartUnits, kPartUnits);
    const Colorizer::Stretch stretch = Colorizer::kPartStretches[static_cast<size_t>(index)];
    GameObject* string = Child("String", go->transform(), layer);
    string->transform().SetLocalScale(units);
    auto* path = string->AddComponent<SplineComputer>();
    path->space = SplineComputer::Space::Local;
    path->type = SplineComputer::Type::CatmullRom;
    path->sampleRate = kSampleRate;
    path->SetPoints(Winding(limb, tuning.windingsPerUnit, colors, stretch.from, stretch.to), SplineComputer::Space::Local);
    auto* tube = string->AddComponent<TubeGenerator>();
    tube->sides = kTubeSides;
    tube->size = kStartThickness;
    tube->uvMode = TubeGenerator::UVMode::UniformClip;
    string->AddComponent<MeshRenderer>()->SetSharedMaterial(materials.body);

    GameObject* emitterObject = Child("Emitter", go->transform(), layer);
    emitterObject->transform().SetLocalPosition(limb.to * kPartUnits);
    auto* emitter = emitterObject->AddComponent<StringEmitter>();
    emitter->emissionRate = tuning.emissionRate;
    emitter->maxSplinePoints = tuning.maxSplinePoints;
    emitter->particleSize = kStartThickness;
    emitter->ropeMaterial = materials.loose;

    // The bone: the solid limb piece inside the yarn. Its collider wakes when it drops off.
    const Vector3 middle = (limb.from + limb.to) * 0.5f;
    const float length = Vector3(limb.to - limb.from).magnitude();
    const float radius = kBoneShare * std::max(limb.radiusX, limb.radiusZ);
    GameObject* bone = Primitives::CreateObject(limb.ball ? PrimitiveType::Sphere : PrimitiveType::Capsule, "Bone",
                                                &go->transform(), materials.bone);
    bone->layer = layer;
    bone->transform().SetLocalPosition(middle * kPartUnits);
    if (limb.ball) {
        const float d = 2.0f * radius * kPartUnits;
        bone->transform().SetLocalScale(Vector3(d, d, d));
        bone->AddComponent<SphereCollider>()->SetEnabled(false);
    } else {
        // The shared capsule is 1 across and 2 long; this one is as long as the limb.
        const float d = 2.0f * kBoneShare * limb.radiusX * kPartUnits;
        const float e = 2.0f * kBoneShare * limb.radiusZ * kPartUnits;
        bone->transform().SetLocalScale(Vector3(d, std::max(length, 2.0f * radius) * 0.5f * kPartUnits, e));
        bone->AddComponent<CapsuleCollider>()->SetEnabled(false);
    }

    // The listener volumes sense hazards only: on their own layer, which the track surface ignores, a
    // volume costs no contact tests against the road's triangles.
    const int sensor = LayerMask::NameToLayer("Body Sensor");
    GameObject* volume = Child("Listener", go->transform(), sensor >= 0 ? sensor : layer);
    volume->transform().SetLocalScale(units);
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = middle;
    box->size = Vector3(2.0f * limb.radiusX + 0.12f, length + 0.1f, 2.0f * limb.radiusZ + 0.12f);
    volume->AddComponent<HealthListner>();
    return part;
}

std::vector<HealthListner::PartsGroup> Tier(const std::vector<std::vector<int>>& groups, const std::vector<StringPart*>& parts) {
    std::vector<HealthListner::PartsGroup> tier;
    for (const auto& group : groups) {
        HealthListner::PartsGroup g;
        for (int i : group) g.myParts.emplace_back(parts[static_cast<size_t>(i)]);
        tier.push_back(std::move(g));
    }
    return tier;
}

void WireListener(StringPart& part, const RunnerTuning::Part& settings, const std::vector<StringPart*>& parts,
                  StringCharacter& runner) {
    auto* listener = part.transform().GetChild(3)->gameObject().GetComponent<HealthListner>();
    listener->myCharacter = &runner;
    listener->myPartsGroups = Tier(settings.firstTier, parts);
    listener->secondHitPartsGroups = Tier(settings.secondTier, parts);
    listener->finalHitPartsGroups = Tier(settings.finalTier, parts);
    listener->hasDependency = !settings.dependency.empty();
    for (int i : settings.dependency) listener->dependencyGroup.emplace_back(parts[static_cast<size_t>(i)]);
}
}  // namespace

const std::array<const char*, 11>& RunnerLimbNames() {
    static const std::array<const char*, 11> names = [] {
        std::array<const char*, 11> n{};
        for (size_t i = 0; i < n.size(); ++i) n[i] = kLimbs[i].name;
        return n;
    }();
    return names;
}

GameObject* BuildRunner(Transform* parent, const RunnerTuning& tuning, const MotorcycleTuning* motorcycle) {
    const int playerLayer = std::max(LayerMask::NameToLayer("Player"), 0);
    GameObject* player = GameObject::Create("Player", parent);
    player->tag = "Player";
    player->layer = playerLayer;
    // The ungrown size the runner keeps from its first frame of play.
    player->transform().SetLocalScale(Vector3(0.74f, 0.74f, 0.74f));
    auto* runner = player->AddComponent<StringCharacter>();
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;  // until the level manager puts the runner on the path
    body->constraints = RigidbodyConstraints::FreezeRotation;  // the runner turns only by its steering
    // The ball of the final roll: first of the runner's colliders, so the only one the run finish
    // keeps; off until then. The roll moves its centre with the body's bounds.
    auto* ball = player->AddComponent<SphereCollider>();
    ball->radius = 1.0f;
    ball->center = Vector3(0.0f, 1.0f, 0.0f);
    ball->SetEnabled(false);
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->center = Vector3(0.0f, 1.06f, 0.0f);
    capsule->height = 2.12f;
    capsule->radius = 0.3f;
    auto* animator = player->AddComponent<Animator>();
    player->AddComponent<PropelRigidbody>();  // jump pads launch the runner through it
    auto* colorizer = player->AddComponent<Colorizer>();

    GameObject* pickupVolume = Child("Trigger", player->transform(), playerLayer);
    auto* trigger = pickupVolume->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = Vector3(0.0f, 1.05f, 0.0f);
    trigger->size = Vector3(1.1f, 2.1f, 0.9f);
    GameObject* pushPoint = Child("PushPoint", player->transform(), playerLayer);
    pushPoint->transform().SetLocalPosition(Vector3(0.0f, 0.1f, 0.0f));
    GameObject* textPoint = Child("TextPoint", player->transform(), playerLayer);
    textPoint->transform().SetLocalPosition(Vector3(0.0f, 2.5f, 0.0f));

    // The skeleton.
    GameObject* armature = Child("Armature", player->transform(), playerLayer);
    std::vector<GameObject*> joints;
    for (const Joint& j : kJoints) {
        Transform* jointParent = j.parent != nullptr ? FindJoint(joints, j.parent) : &armature->transform();
        GameObject* go = Child(j.name, *jointParent, playerLayer);
        go->transform().SetLocalPosition(j.position);
        joints.push_back(go);
    }
    RunnerSkeleton skeleton;
    const auto joint = [&joints](const char* name) { return &FindJoint(joints, name)->gameObject(); };
    skeleton.hips = joint("Hips");
    skeleton.spine = joint("Spine");
    skeleton.chest = joint("Chest");
    skeleton.neck = joint("Neck");
    skeleton.shoulderL = joint("Shoulder.L");
    skeleton.shoulderR = joint("Shoulder.R");
    skeleton.elbowL = joint("Elbow.L");
    skeleton.elbowR = joint("Elbow.R");
    skeleton.hipL = joint("Hip.L");
    skeleton.hipR = joint("Hip.R");
    skeleton.kneeL = joint("Knee.L");
    skeleton.kneeR = joint("Knee.R");
    skeleton.hipsHeight = kJoints[0].position.y;
    if (motorcycle != nullptr) skeleton.bikeLean = BuildMotorcycle(*runner, *motorcycle);
    // The clips' events call the runner; the clips belong to its animator, on the same object.
    RunnerClipEvents events;
    events.pauseRunning = [runner] { runner->PauseRunning(); };
    events.throwSwingRope = [runner] { runner->ThrowSwingRope(); };
    events.startSwinging = [runner] { runner->StartSwinging(); };
    RunnerPoses::SetUp(*animator, skeleton, events);

    // The parts, then their listeners, which name each other.
    const Materials materials = MakeMaterials(tuning);
    const Gradient colors = BodyGradient(tuning);
    std::vector<StringPart*> parts;
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        const RunnerTuning::Part& settings = tuning.parts[static_cast<size_t>(i)];
        Transform* limbJoint = FindJoint(joints, FindLimb(settings.limb).joint);
        parts.push_back(BuildPart(i, settings, tuning, *limbJoint, materials, colors, playerLayer));
    }
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) WireListener(*parts[static_cast<size_t>(i)], tuning.parts[static_cast<size_t>(i)], parts, *runner);

    colorizer->_stringParts.assign(parts.begin(), parts.end());
    colorizer->characterColors = tuning.bodyColors;
    colorizer->octavesCount = tuning.octavesCount;

    runner->stringParts.assign(parts.begin(), parts.end());
    for (const auto& group : tuning.partsGroups) {
        StringCharacter::PartsGroup g;
        for (int i : group) g.groupParts.emplace_back(parts[static_cast<size_t>(i)]);
        runner->partsGroups.push_back(std::move(g));
    }
    runner->swingRopeParts.emplace_back(parts[static_cast<size_t>(kSwingRopePart)]);
    runner->myAnimator = animator;
    runner->myRigidbody = body;
    runner->characterCollider = capsule;
    runner->follower = parent != nullptr ? parent->gameObject().GetComponent<SplineFollower>() : nullptr;
    runner->pushPoint = pushPoint;
    runner->textPoint = textPoint;
    runner->characterMaterial = materials.body;
    runner->feverMaterial = materials.fever;
    runner->maxScaleReachingTime = tuning.maxScaleReachingTime;
    runner->maxScale = tuning.maxScale;
    runner->movementDamp = tuning.movementDamp;
    runner->health = tuning.health;
    runner->shouldDie = tuning.shouldDie;
    return player;
}
