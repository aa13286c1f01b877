#include "RunnerTemplate.h"
#include "MotorcycleTemplate.h"
#include "CookedRunner.h"
#include "LooseEndTint.h"
#include "RunnerFigure.h"
#include "RunnerPoses.h"
#include "RunnerTuning.h"
#include "ShadowCasting.h"
#include "character/YarnBallMesh.h"
#include "body/Colorizer.h"
#include "body/ElasticEffect.h"
#include "body/HealthListner.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "character/YarnBall.h"
#include "OpponentTuning.h"
#include "platform/anim/Animator.h"
#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/TubeGenerator.h"
#include "track/PropelRigidbody.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace {
// Parts are scaled in hundredths: the growth of parts 6–10 adds up to 0.0035 of scale, a third of
// their size. The part's children scale back up by kPartUnits so they are built in runner units.
constexpr float kShadowRadius = 0.75f;  // world units at scale 1: a little wider than the figure's stance
constexpr float kPartScale = 0.01f;
constexpr float kPartUnits = 1.0f / kPartScale;
constexpr float kGrownPartStart = 1.05f;  // parts 6–10 are authored 5 % large; the runner's set-up undoes it
constexpr float kStartThickness = 0.13f;  // the ungrown yarn; the runner sets it again at set-up
constexpr int kPointsPerWinding = 8;
constexpr int kSampleRate = 2;
constexpr int kTubeSides = 6;
constexpr float kBoneShare = 0.7f;  // the bone's radius as a share of the winding's
constexpr float kShineOff = -10000.0f;
// Where the loose end leaves the head, in the head's yarn space (the neck joint's): low on the back of
// the ball, and tilted back so that its links clear the torso.
constexpr Vector3 kLooseEndRoot{0.0f, 0.2f, -0.18f};
constexpr float kLooseEndTilt = 25.0f;  // degrees about x: down and back
constexpr int kSwingRopePart = 7;  // the right forearm: its string is thrown as the swing rope

using Limb = RunnerFigure::Limb;

const Limb& FindLimb(const std::string& name) { return RunnerFigure::FindLimb(name); }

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

// The yarn the cooker wound round the limb's mesh (CookedRunner), coloured along its length the way
// the computed helix is.
std::vector<SplinePoint> CookedWinding(const std::vector<CookedRunner::Point>& cooked, const Gradient& colors,
                                       float colorFrom, float colorTo) {
    std::vector<SplinePoint> points;
    points.reserve(cooked.size());
    const float last = static_cast<float>(std::max<size_t>(cooked.size(), 2) - 1);
    for (size_t k = 0; k < cooked.size(); ++k) {
        const float t = static_cast<float>(k) / last;
        points.emplace_back(cooked[k].position, colors.Evaluate(colorFrom + (colorTo - colorFrom) * t), 1.0f, cooked[k].normal);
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
StringPart* BuildPart(int index, const RunnerTuning::Part& settings, const RunnerTuning& tuning, const CookedRunner& yarn,
                      Transform& joint, const Materials& materials, const Gradient& colors, int layer) {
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
    const std::vector<CookedRunner::Point>* cooked = yarn.Find(limb.name);
    path->SetPoints(cooked != nullptr ? CookedWinding(*cooked, colors, stretch.from, stretch.to)
                                      : Winding(limb, tuning.windingsPerUnit, colors, stretch.from, stretch.to),
                    SplineComputer::Space::Local);
    auto* tube = string->AddComponent<TubeGenerator>();
    tube->sides = kTubeSides;
    tube->size = kStartThickness;
    tube->uvMode = TubeGenerator::UVMode::UniformClip;
    tube->drawnOnly = true;  // until the final roll reads the body's bounds
    string->AddComponent<MeshRenderer>()->SetSharedMaterial(materials.body);

    GameObject* emitterObject = Child("Emitter", go->transform(), layer);
    emitterObject->transform().SetLocalPosition(limb.to * kPartUnits);
    auto* emitter = emitterObject->AddComponent<StringEmitter>();
    emitter->emissionRate = tuning.emissionRate;
    emitter->maxSplinePoints = tuning.maxSplinePoints;
    emitter->ReserveScratch();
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
    // volume costs no contact tests against the road's triangles. The opponent's have a layer that
    // also passes through the player, as the opponent's body does.
    const bool opponent = layer == LayerMask::NameToLayer("Enemy") && LayerMask::NameToLayer("Opponent Sensor") >= 0;
    const int sensor = LayerMask::NameToLayer(opponent ? "Opponent Sensor" : "Body Sensor");
    GameObject* volume = Child("Listener", go->transform(), sensor >= 0 ? sensor : layer);
    volume->transform().SetLocalScale(units);
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = middle;
    box->size = Vector3(2.0f * limb.radiusX + 0.12f, length + 0.1f, 2.0f * limb.radiusZ + 0.12f);
    volume->AddComponent<HealthListner>();
    return part;
}

// The loose end of the head's yarn, under the head's "String" so that it grows with the head and goes
// when the head's yarn is used up: a chain of links, each the child of the one above it, that the
// elastic effect bends as the runner moves. Every link shares one mesh, hanging from its own origin.
void BuildLooseEnd(StringPart& head, const RunnerTuning::LooseEnd& settings, int layer) {
    if (settings.links <= 0) return;
    GameObject* root = Child("LooseEnd", *head.transform().GetChild(0), layer);
    root->transform().SetLocalPosition(kLooseEndRoot);
    root->transform().SetLocalEulerAngles(Vector3(kLooseEndTilt, 0.0f, 0.0f));
    const float r = 0.5f * settings.thickness;
    std::shared_ptr<Mesh> mesh = Primitives::Capsule(r, settings.linkLength + 2.0f * r, 8, 3);
    for (Vector3& v : mesh->vertices) v.y -= 0.5f * settings.linkLength;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    auto material = Material::Create("Loose End", ShaderKind::Yarn);
    material->SetColor(Color::white());
    Transform* above = &root->transform();
    for (int i = 0; i < settings.links; ++i) {
        GameObject* link = Child(("Link " + std::to_string(i + 1)).c_str(), *above, layer);
        if (i > 0) link->transform().SetLocalPosition(Vector3(0.0f, -settings.linkLength, 0.0f));
        link->AddComponent<MeshFilter>()->sharedMesh = mesh;
        link->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        above = &link->transform();
    }
    auto* effect = root->AddComponent<ElasticEffect>();
    effect->elasticity = settings.elasticity;
    effect->slackness = settings.slackness;
    effect->bendFirstChildOnly = settings.bendFirstChildOnly;
    effect->inverted = settings.inverted;
    auto* tint = root->AddComponent<LooseEndTint>();
    tint->part = &head;
    tint->material = material;
}

// The ball the runner is drawn as in the final roll: wound turns and a short tail, off until the roll.
// No collider: the roll's physics is the runner's own ball collider.
void BuildYarnBall(StringCharacter& runner, const RunnerTuning& tuning, int layer) {
    GameObject* root = Child("Yarn Ball", runner.transform(), layer);
    auto* ball = root->AddComponent<YarnBall>();
    ball->runner = &runner;
    ball->emptyShare = tuning.rollBallEmptyShare;
    const auto piece = [&](const char* name, const std::shared_ptr<Mesh>& mesh) {
        GameObject* go = Child(name, root->transform(), layer);
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(runner.characterMaterial);  // the torso's, as the roll starts
        go->SetActive(false);
        return go;
    };
    ball->turns = piece("Turns", YarnBallMesh::Ball());
    ball->tail = piece("Tail", YarnBallMesh::Tail());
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
                  BodyOwner& owner, bool isAI) {
    auto* listener = part.transform().GetChild(3)->gameObject().GetComponent<HealthListner>();
    if (isAI) {
        listener->myCharacterAI = &owner;
        listener->isAI = true;
    } else {
        listener->myCharacter = &owner;
    }
    listener->myPartsGroups = Tier(settings.firstTier, parts);
    listener->secondHitPartsGroups = Tier(settings.secondTier, parts);
    listener->finalHitPartsGroups = Tier(settings.finalTier, parts);
    listener->hasDependency = !settings.dependency.empty();
    for (int i : settings.dependency) listener->dependencyGroup.emplace_back(parts[static_cast<size_t>(i)]);
}

// Everything of a runner's figure but its controlling component: the object, its rigid body, colliders,
// animator and colourizer, the pickup volume, the ground test's frame, the text point, the skeleton
// and the eleven parts with the head's loose end (their listeners not yet wired).
struct Figure {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    Animator* animator = nullptr;
    Colorizer* colorizer = nullptr;
    GameObject* pushPoint = nullptr;
    GameObject* textPoint = nullptr;
    Materials materials;
    std::vector<StringPart*> parts;
};

// Builds the figure with `controller` added to its object first, as the scene's component order has
// it; the swing clip's events call the controller.
template <class Controller>
Figure BuildFigure(Transform* parent, const RunnerTuning& tuning, const CookedRunner& yarn, const char* objectName,
                   const char* tag, int playerLayer, Controller*& controller, const MotorcycleTuning* motorcycle = nullptr) {
    Figure fig;
    GameObject* player = GameObject::Create(objectName, parent);
    fig.root = player;
    player->tag = tag;
    player->layer = playerLayer;
    // The ungrown size the runner keeps from its first frame of play.
    player->transform().SetLocalScale(Vector3(0.74f, 0.74f, 0.74f));
    controller = player->AddComponent<Controller>();
    Controller* runner = controller;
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
    fig.body = body;
    fig.capsule = capsule;
    fig.animator = animator;
    fig.colorizer = colorizer;

    // The pickup volume reaches down to the runner's feet, so on the runner's own layer it would sit
    // in the road's triangles every step for a contact nothing reads: a layer of its own, which meets
    // what the runner's layer meets but the road, saves those tests.
    const char* pickupLayerName = playerLayer == LayerMask::NameToLayer("Player")  ? "Pickup Sensor"
                                  : playerLayer == LayerMask::NameToLayer("Enemy") ? "Opponent Pickup"
                                                                                   : "";
    const int pickupLayer = LayerMask::NameToLayer(pickupLayerName);
    GameObject* pickupVolume = Child("Trigger", player->transform(), pickupLayer >= 0 ? pickupLayer : playerLayer);
    auto* trigger = pickupVolume->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = Vector3(0.0f, 1.05f, 0.0f);
    trigger->size = Vector3(1.1f, 2.1f, 0.9f);
    GameObject* pushPoint = fig.pushPoint = Child("PushPoint", player->transform(), playerLayer);
    pushPoint->transform().SetLocalPosition(Vector3(0.0f, 0.1f, 0.0f));
    GameObject* textPoint = fig.textPoint = Child("TextPoint", player->transform(), playerLayer);
    textPoint->transform().SetLocalPosition(Vector3(0.0f, 2.5f, 0.0f));

    // The skeleton.
    GameObject* armature = Child("Armature", player->transform(), playerLayer);
    std::vector<GameObject*> joints;
    for (const RunnerFigure::Joint& j : RunnerFigure::Joints()) {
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
    skeleton.hipsHeight = RunnerFigure::Joints()[0].position.y;
    if constexpr (std::is_same_v<Controller, StringCharacter>) {
        if (motorcycle != nullptr) skeleton.bikeLean = BuildMotorcycle(*controller, *motorcycle);
    }
    // The clips' events call the runner; the clips belong to its animator, on the same object.
    RunnerClipEvents events;
    events.pauseRunning = [runner] { runner->PauseRunning(); };
    events.throwSwingRope = [runner] { runner->ThrowSwingRope(); };
    events.startSwinging = [runner] { runner->StartSwinging(); };
    RunnerPoses::SetUp(*animator, skeleton, events);

    // The parts, then their listeners, which name each other.
    fig.materials = MakeMaterials(tuning);
    const Materials& materials = fig.materials;
    const Gradient colors = BodyGradient(tuning);
    std::vector<StringPart*>& parts = fig.parts;
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        const RunnerTuning::Part& settings = tuning.parts[static_cast<size_t>(i)];
        Transform* limbJoint = FindJoint(joints, FindLimb(settings.limb).joint);
        parts.push_back(BuildPart(i, settings, tuning, yarn, *limbJoint, materials, colors, playerLayer));
    }
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        if (tuning.parts[static_cast<size_t>(i)].isHead) {
            BuildLooseEnd(*parts[static_cast<size_t>(i)], tuning.looseEnd, playerLayer);
            break;
        }
    }

    colorizer->_stringParts.assign(parts.begin(), parts.end());
    colorizer->characterColors = tuning.bodyColors;
    colorizer->octavesCount = tuning.octavesCount;

    return fig;
}
}  // namespace

const std::array<const char*, 11>& RunnerLimbNames() {
    static const std::array<const char*, 11> names = [] {
        std::array<const char*, 11> n{};
        for (size_t i = 0; i < n.size(); ++i) n[i] = RunnerFigure::Limbs()[i].name;
        return n;
    }();
    return names;
}

GameObject* BuildRunner(Transform* parent, const RunnerTuning& tuning, const CookedRunner& yarn, const MotorcycleTuning* motorcycle) {
    StringCharacter* runner = nullptr;
    Figure fig = BuildFigure(parent, tuning, yarn, "Player", "Player", std::max(LayerMask::NameToLayer("Player"), 0), runner,
                             motorcycle);
    const std::vector<StringPart*>& parts = fig.parts;
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        WireListener(*parts[static_cast<size_t>(i)], tuning.parts[static_cast<size_t>(i)], parts, *runner, false);
    }
    runner->stringParts.assign(parts.begin(), parts.end());
    for (const auto& group : tuning.partsGroups) {
        StringCharacter::PartsGroup g;
        for (int i : group) g.groupParts.emplace_back(parts[static_cast<size_t>(i)]);
        runner->partsGroups.push_back(std::move(g));
    }
    runner->swingRopeParts.emplace_back(parts[static_cast<size_t>(kSwingRopePart)]);
    runner->myAnimator = fig.animator;
    runner->myRigidbody = fig.body;
    runner->characterCollider = fig.capsule;
    runner->follower = parent != nullptr ? parent->gameObject().GetComponent<SplineFollower>() : nullptr;
    runner->pushPoint = fig.pushPoint;
    runner->textPoint = fig.textPoint;
    runner->characterMaterial = fig.materials.body;
    runner->feverMaterial = fig.materials.fever;
    runner->maxScaleReachingTime = tuning.maxScaleReachingTime;
    runner->maxScale = tuning.maxScale;
    runner->movementDamp = tuning.movementDamp;
    runner->health = tuning.health;
    runner->shouldDie = tuning.shouldDie;
    ShadowCasting::Add(*fig.root, kShadowRadius);
    BuildYarnBall(*runner, tuning, fig.root->layer);
    return fig.root;
}

GameObject* BuildOpponent(Transform* parent, const RunnerTuning& tuning, const CookedRunner& yarn, const OpponentTuning& opponent) {
    StringCharacterAI* ai = nullptr;
    // On its own layer, which ignores the player's: the two runners pass through each other.
    Figure fig = BuildFigure(parent, tuning, yarn, "Opponent", "Enemy", std::max(LayerMask::NameToLayer("Enemy"), 0), ai);
    const std::vector<StringPart*>& parts = fig.parts;
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        WireListener(*parts[static_cast<size_t>(i)], tuning.parts[static_cast<size_t>(i)], parts, *ai, true);
    }
    fig.colorizer->isAI = true;
    fig.colorizer->aiColors = opponent.aiColors;
    ai->stringParts.assign(parts.begin(), parts.end());
    ai->swingRopeParts.emplace_back(parts[static_cast<size_t>(kSwingRopePart)]);
    ai->myAnimator = fig.animator;
    ai->myRigidbody = fig.body;
    ai->characterCollider = fig.capsule;
    ai->follower = parent != nullptr ? parent->gameObject().GetComponent<SplineFollower>() : nullptr;
    ai->pushPoint = fig.pushPoint;
    ai->maxScaleReachingTime = tuning.maxScaleReachingTime;
    ai->maxScale = tuning.maxScale;
    ai->movementDamp = tuning.movementDamp;
    ai->health = tuning.health;
    ai->shouldDie = tuning.shouldDie;
    ai->changePositionRate = opponent.changePositionRate;
    ShadowCasting::Add(*fig.root, kShadowRadius);
    return fig.root;
}
