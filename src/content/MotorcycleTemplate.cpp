#include "MotorcycleTemplate.h"
#include "MotorcycleTuning.h"
#include "body/BikeHealthListner.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "character/StringMotocycle.h"
#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/TubeGenerator.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Runner units, in the bike's frame: x to the right, y up, z forward; the road at y 0. The rider's hips
// sit over the seat and its hands reach the bar in the riding pose.
constexpr float kWheelRadius = 0.38f;
constexpr float kRearAxleZ = -0.85f;
constexpr float kFrontAxleZ = 0.85f;
constexpr float kWindRadius = 0.035f;   // a bar's yarn is wound this far round its axis …
constexpr float kTyreWindRadius = 0.06f;  // … a tyre's further, to make it fat
constexpr float kSeatWindRadius = 0.09f;
constexpr int kPointsPerWinding = 6;
constexpr int kSampleRate = 1;  // six points a winding already make the coil round; each sample is a ring of the tube
constexpr int kTubeSides = 5;
constexpr int kFirstListenerId = 2000;  // the body's parts use 1000 and up
constexpr int kGroupCount = 6;
// Hazards tear the groups in this order: the tail first, the wheels last.
constexpr std::array<int, kGroupCount> kTearOrder = {5, 4, 3, 2, 1, 0};

enum class Shape { Bar, Tyre };

struct BikePart {
    const char* name;
    int group;
    Shape shape;
    std::vector<Vector3> axis;  // a bar's axis from the path's start to its end; a tyre's centre
    float windRadius;
};

std::vector<BikePart> Parts() {
    const float r = kWheelRadius;
    return {
        {"Rear Tyre", 0, Shape::Tyre, {{0, r, kRearAxleZ}}, kTyreWindRadius},
        {"Front Tyre", 0, Shape::Tyre, {{0, r, kFrontAxleZ}}, kTyreWindRadius},
        {"Down Tube", 1, Shape::Bar, {{0, 0.95f, 0.55f}, {0, 0.42f, -0.1f}}, kWindRadius},
        {"Chain Stay.L", 1, Shape::Bar, {{-0.09f, 0.42f, -0.1f}, {-0.09f, r, kRearAxleZ}}, kWindRadius},
        {"Chain Stay.R", 1, Shape::Bar, {{0.09f, 0.42f, -0.1f}, {0.09f, r, kRearAxleZ}}, kWindRadius},
        {"Top Tube", 2, Shape::Bar, {{0, 1.0f, 0.55f}, {0, 0.74f, -0.25f}}, kWindRadius},
        {"Seat Tube", 2, Shape::Bar, {{0, 0.74f, -0.25f}, {0, 0.42f, -0.1f}}, kWindRadius},
        {"Seat", 2, Shape::Bar, {{0, 0.74f, 0.12f}, {0, 0.78f, -0.45f}}, kSeatWindRadius},
        {"Fork.L", 3, Shape::Bar, {{-0.09f, 1.02f, 0.6f}, {-0.09f, r, kFrontAxleZ}}, kWindRadius},
        {"Fork.R", 3, Shape::Bar, {{0.09f, 1.02f, 0.6f}, {0.09f, r, kFrontAxleZ}}, kWindRadius},
        {"Head Lamp", 3, Shape::Bar, {{0, 1.02f, 0.68f}, {0, 0.86f, 0.72f}}, 0.07f},
        {"Bar", 4, Shape::Bar, {{-0.3f, 1.08f, 0.6f}, {0.3f, 1.08f, 0.6f}}, kWindRadius},
        {"Grip.L", 4, Shape::Bar, {{-0.3f, 1.08f, 0.6f}, {-0.44f, 1.1f, 0.54f}}, 0.05f},
        {"Grip.R", 4, Shape::Bar, {{0.3f, 1.08f, 0.6f}, {0.44f, 1.1f, 0.54f}}, 0.05f},
        {"Fender", 5, Shape::Bar, {{0, 0.86f, -0.55f}, {0, 0.8f, -0.95f}, {0, 0.6f, -1.22f}}, kWindRadius},
        {"Exhaust", 5, Shape::Bar, {{0.15f, 0.34f, -0.15f}, {0.17f, 0.46f, -1.08f}}, 0.05f},
    };
}

// A unit vector square to `d`.
Vector3 Across(const Vector3& d) {
    const Vector3 helper = std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Vector3::Cross(d, helper).normalized();
}

// Yarn wound round a bar's axis (a polyline): windings that touch at `windingsPerUnit`, the normal
// pointing out from the axis, the colour running along the gradient.
std::vector<SplinePoint> WoundBar(const std::vector<Vector3>& axis, float windRadius, float windingsPerUnit, const Gradient& colors) {
    float length = 0.0f;
    for (size_t i = 1; i < axis.size(); ++i) length += Vector3::Distance(axis[i - 1], axis[i]);
    const int windings = std::max(2, Mathf::RoundToInt(length * windingsPerUnit));
    const int count = windings * kPointsPerWinding + 1;
    std::vector<SplinePoint> points;
    points.reserve(static_cast<size_t>(count));
    size_t segment = 1;
    float segmentStart = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        const float at = t * length;
        while (segment + 1 < axis.size() && at > segmentStart + Vector3::Distance(axis[segment - 1], axis[segment])) {
            segmentStart += Vector3::Distance(axis[segment - 1], axis[segment]);
            ++segment;
        }
        const Vector3 a = axis[segment - 1], b = axis[segment];
        const float segLength = std::max(Vector3::Distance(a, b), 1e-5f);
        const Vector3 dir = (b - a) / segLength;
        const Vector3 centre = a + dir * Mathf::Clamp(at - segmentStart, 0.0f, segLength);
        const Vector3 u = Across(dir);
        const Vector3 v = Vector3::Cross(dir, u);
        const float angle = 2.0f * Mathf::PI * static_cast<float>(windings) * t;
        const Vector3 radial = u * std::cos(angle) + v * std::sin(angle);
        points.emplace_back(centre + radial * windRadius, colors.Evaluate(t), 1.0f, radial);
    }
    return points;
}

// A tyre: yarn wound round a ring of kWheelRadius about the x axis through `centre`.
std::vector<SplinePoint> WoundTyre(const Vector3& centre, float windRadius, float windingsPerUnit, const Color& color) {
    const float circumference = 2.0f * Mathf::PI * kWheelRadius;
    const int windings = std::max(3, Mathf::RoundToInt(circumference * windingsPerUnit));
    const int count = windings * kPointsPerWinding + 1;
    std::vector<SplinePoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        const float around = 2.0f * Mathf::PI * t;
        const Vector3 out(0.0f, std::cos(around), std::sin(around));  // from the axle to the ring
        const float angle = 2.0f * Mathf::PI * static_cast<float>(windings) * t;
        const Vector3 radial = out * std::cos(angle) + Vector3::right() * std::sin(angle);
        points.emplace_back(centre + out * kWheelRadius + radial * windRadius, color, 1.0f, radial);
    }
    return points;
}

GameObject* Child(const std::string& name, Transform& parent, int layer) {
    GameObject* go = GameObject::Create(name, &parent);
    go->layer = layer;
    return go;
}

StringPart* BuildBikePart(const BikePart& piece, int index, Transform& lean, const MotorcycleTuning& tuning,
                          const std::shared_ptr<Material>& frame, const std::shared_ptr<Material>& tyres,
                          const std::shared_ptr<Material>& loose, const Gradient& frameColors, int layer) {
    // Part positions are given in the bike's frame; "Lean" sits on the rear tyre's contact.
    const Vector3 toLean(0.0f, 0.0f, -kRearAxleZ);
    GameObject* go = Child("Part " + std::to_string(index) + " " + piece.name, lean, layer);
    auto* part = go->AddComponent<StringPart>();
    part->myListnerID = kFirstListenerId + index;
    part->hasBone = false;

    const bool tyre = piece.shape == Shape::Tyre;
    GameObject* string = Child("String", go->transform(), layer);
    auto* path = string->AddComponent<SplineComputer>();
    path->space = SplineComputer::Space::Local;
    path->type = SplineComputer::Type::CatmullRom;
    path->sampleRate = kSampleRate;
    std::vector<Vector3> axis = piece.axis;
    for (Vector3& p : axis) p += toLean;
    path->SetPoints(tyre ? WoundTyre(axis[0], piece.windRadius, tuning.windingsPerUnit, tuning.tyreColor)
                         : WoundBar(axis, piece.windRadius, tuning.windingsPerUnit, frameColors),
                    SplineComputer::Space::Local);
    auto* tube = string->AddComponent<TubeGenerator>();
    tube->sides = kTubeSides;
    tube->size = tyre ? tuning.tyreThickness : tuning.frameThickness;
    tube->uvMode = TubeGenerator::UVMode::Clip;
    tube->drawnOnly = true;  // nothing in play reads the bike's yarn meshes
    string->AddComponent<MeshRenderer>()->SetSharedMaterial(tyre ? tyres : frame);

    // The loose string a torn part trails, from its clip end (the path's end while whole).
    GameObject* emitterObject = Child("Emitter", go->transform(), layer);
    emitterObject->transform().SetLocalPosition(axis.back());
    auto* emitter = emitterObject->AddComponent<StringEmitter>();
    emitter->isMoto = true;
    emitter->particleSize = tube->size;
    emitter->ropeMaterial = loose;
    emitter->ReserveScratch();
    return part;
}

// Three puffs behind the rear tyre, shown through the wheelie.
GameObject* BuildSmoke(Transform& lean, int layer) {
    GameObject* smoke = Child("Smoke Wheelie", lean, layer);
    auto material = Material::Create("Wheelie Smoke", ShaderKind::Unlit);
    material->SetColor(Color(0.85f, 0.85f, 0.88f, 0.7f));
    material->renderQueue = 3000;
    const float sizes[] = {0.35f, 0.5f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        GameObject* puff = Primitives::CreateObject(PrimitiveType::Sphere, "Puff", &smoke->transform(), material);
        puff->layer = layer;
        puff->transform().SetLocalPosition(Vector3(0.0f, 0.2f + 0.1f * static_cast<float>(i), -0.35f - 0.45f * static_cast<float>(i)));
        puff->transform().SetLocalScale(Vector3(sizes[i], sizes[i], sizes[i]));
    }
    smoke->SetActive(false);
    return smoke;
}
}  // namespace

GameObject* BuildMotorcycle(StringCharacter& runner, const MotorcycleTuning& tuning) {
    const int layer = runner.gameObject().layer;
    GameObject* bike = Child("Bike", runner.transform(), layer);
    GameObject* lean = Child("Lean", bike->transform(), layer);
    lean->transform().SetLocalPosition(Vector3(0.0f, 0.0f, kRearAxleZ));

    auto frame = Material::Create("Bike Yarn", ShaderKind::Yarn);
    frame->SetColor(Color::white());
    // "_Offset" without the body's properties: the renderer scrolls a tread along the tyres' uvs.
    auto tyres = Material::Create("Bike Tyres", ShaderKind::Yarn);
    tyres->SetColor(Color::white());
    tyres->SetVector("_Offset", Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    auto loose = Material::Create("Bike Loose Yarn", ShaderKind::Yarn);
    loose->SetColor(tuning.frameColor);
    Gradient frameColors;
    const GradientColorKey colorKeys[] = {{tuning.frameColor, 0.0f}, {tuning.frameTipColor, 1.0f}};
    const GradientAlphaKey alpha{1.0f, 1.0f};
    frameColors.SetKeys(colorKeys, 2, &alpha, 1);

    auto* moto = runner.gameObject().AddComponent<StringMotocycle>();
    moto->myCharacter = &runner;
    moto->updateRate = tuning.updateRate;
    moto->stringPart.resize(kGroupCount);
    std::vector<std::vector<StringPart*>> groups(kGroupCount);
    const std::vector<BikePart> parts = Parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        StringPart* part = BuildBikePart(parts[i], static_cast<int>(i), lean->transform(), tuning, frame, tyres, loose, frameColors, layer);
        groups[static_cast<size_t>(parts[i].group)].push_back(part);
    }
    // originalThikness follows the parts across the groups in order.
    for (int g = 0; g < kGroupCount; ++g) {
        for (StringPart* part : groups[static_cast<size_t>(g)]) {
            moto->stringPart[static_cast<size_t>(g)].groupParts.emplace_back(part);
            moto->originalThikness.push_back(g == 0 ? tuning.tyreThickness : tuning.frameThickness);
        }
    }

    // The wheels hold a dropped bike on the road. They and the listener sit on the bike's root, not on
    // the leaning frame: a collider the poses moved every frame would reshape the runner's body each step.
    for (const float z : {kRearAxleZ, kFrontAxleZ}) {
        GameObject* wheel = Child(z < 0.0f ? "Wheel A" : "Wheel B", bike->transform(), layer);
        wheel->transform().SetLocalPosition(Vector3(0.0f, kWheelRadius, z));
        auto* collider = wheel->AddComponent<SphereCollider>();
        collider->radius = kWheelRadius;
        (z < 0.0f ? moto->wheelColliderA : moto->wheelColliderB) = collider;
    }

    // The bike's hazard sensor, like the body's: its own layer, which the track surface ignores.
    const int sensor = LayerMask::NameToLayer("Body Sensor");
    GameObject* volume = Child("Listener", bike->transform(), sensor >= 0 ? sensor : layer);
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vector3(0.0f, 0.6f, 0.0f);
    box->size = Vector3(0.8f, 1.0f, 2.6f);
    auto* listener = volume->AddComponent<BikeHealthListner>();
    listener->myCharacter = &runner;
    for (const int g : kTearOrder) listener->motocycleGroups.push_back(moto->stringPart[static_cast<size_t>(g)]);

    runner.bike = bike;
    runner.motoTireMaterial = tyres;
    runner.smokeWheelie = BuildSmoke(lean->transform(), layer);
    bike->SetActive(false);  // put away until the first boarding
    return lean;
}
