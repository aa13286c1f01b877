#include "PowerUpTemplate.h"
#include "RunnerTuning.h"
#include "body/FeverEffect.h"
#include "character/StringCharacter.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "track/MagnetPowerup.h"
#include "track/PowerUpsController.h"
#include "track/ShieldPowerup.h"
#include <algorithm>

namespace {
constexpr float kBodyMiddle = 1.0f;  // local height of the body's middle, where bubble and magnet sit

// A volume round the runner that hears its own contacts: a kinematic body of its own keeps the runner
// from hearing what merely enters it (contacts go to the collider's object and its body's object). Its
// layer passes through the runner's own body and volumes, which no power-up reacts to.
GameObject* Volume(const char* name, Transform& runner, float worldRadius) {
    GameObject* go = GameObject::Create(name, &runner);
    const int sensor = LayerMask::NameToLayer("Power-up Sensor");
    go->layer = sensor >= 0 ? sensor : std::max(LayerMask::NameToLayer("Body Sensor"), 0);
    go->transform().SetLocalPosition(Vector3(0.0f, kBodyMiddle, 0.0f));
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    // The runner's scale is about 0.74 at the start; the volume is sized for that.
    sphere->radius = worldRadius / std::max(runner.localScale().x, 0.01f);
    go->SetActive(false);
    return go;
}

GameObject* Bubble(const char* name, Transform& runner, float worldRadius, const Color& tint, bool rotate) {
    GameObject* go = Volume(name, runner, worldRadius);
    go->AddComponent<ShieldPowerup>()->shouldRotate = rotate;
    auto glass = Material::Create(name, ShaderKind::Lit);
    glass->SetColor(tint);
    glass->renderQueue = 3000;
    const float d = 2.0f * worldRadius / std::max(runner.localScale().x, 0.01f);
    GameObject* skin = Primitives::CreateObject(PrimitiveType::Sphere, "Bubble", &go->transform(), glass);
    skin->layer = go->layer;
    skin->transform().SetLocalScale(Vector3(d, d, d));
    if (rotate) {
        // A band round the bubble shows it turning.
        auto band = Material::Create("Shield Band", ShaderKind::Lit);
        band->SetColor(Color(1.0f, 1.0f, 1.0f, 0.6f));
        band->renderQueue = 3001;
        GameObject* ring = Primitives::CreateObject(PrimitiveType::Cylinder, "Band", &go->transform(), band);
        ring->layer = go->layer;
        ring->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 70.0f));
        ring->transform().SetLocalScale(Vector3(d * 1.01f, 0.04f, d * 1.01f));
    }
    return go;
}
}  // namespace

MagnetPowerup* BuildPowerUps(StringCharacter& runner, const RunnerTuning& tuning) {
    Transform& t = runner.transform();
    auto* controller = runner.gameObject().AddComponent<PowerUpsController>();
    controller->defaultPowerUpTime = tuning.powerUpTime;
    controller->normalMaterial = runner.characterMaterial;
    controller->feverMaterial = runner.feverMaterial;
    // The body's strings are the renderers that wear the body's material.
    std::vector<Transform*> stack{&t};
    while (!stack.empty()) {
        Transform* at = stack.back();
        stack.pop_back();
        if (auto* r = at->gameObject().GetComponent<MeshRenderer>(); r != nullptr && r->sharedMaterial() == runner.characterMaterial) {
            controller->characterRenderers.emplace_back(r);
        }
        for (Transform* child : at->children()) stack.push_back(child);
    }

    GameObject* feverLine = GameObject::Create("FeverLine", &t);
    feverLine->transform().SetLocalPosition(Vector3(0.0f, 0.9f, -0.2f));
    auto* trail = feverLine->AddComponent<FeverEffect>();
    trail->canEmit = true;
    trail->ropeMaterial = runner.feverMaterial;
    const GradientColorKey colors[] = {{Color::FromBytes(255, 70, 85), 0.0f}, {Color::FromBytes(255, 200, 40), 0.5f},
                                       {Color::FromBytes(52, 132, 255), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    trail->ropeGradient.SetKeys(colors, 3, alphas, 2);
    feverLine->SetActive(false);
    controller->feverLine = feverLine;

    GameObject* range = Volume("MagnetRange", t, tuning.magnetRadius);
    auto* magnet = range->AddComponent<MagnetPowerup>();
    magnet->attractedObjects.reserve(MagnetPowerup::kReserved);  // now, not when the first magnet wakes mid-run
    GameObject* point = GameObject::Create("AttractionPoint", &t);
    point->transform().SetLocalPosition(Vector3(0.0f, kBodyMiddle, 0.0f));
    magnet->attractionPoint = point;
    controller->magnetRange = range;

    controller->shield = Bubble("Shield", t, tuning.shieldRadius, Color(0.45f, 0.85f, 1.0f, 0.3f), true);
    controller->shield2 = Bubble("Shield2", t, tuning.shieldRadius, Color(0.55f, 0.7f, 1.0f, 0.3f), false);
    return magnet;
}
