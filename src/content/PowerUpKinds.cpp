/*
 * Offers the level builder one kind of object, a pickup whose "type" setting decides what it
 * gives. Register hands over that setting together with BuildPowerUp as the build function. For a
 * placed object, BuildPowerUp turns the text into a PowerUps value for the PowerUp component, adds
 * a trigger, and has BuildModel hang the matching primitives under a child object.
 */
#include "PowerUpKinds.h"
#include "LevelBuildContext.h"
#include "LevelKinds.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "track/PickupBob.h"
#include "track/PowerUp.h"
#include <string>
#include <vector>

namespace {
using S = SettingSpec;

// A name's index is cast straight to PowerUps, so the order here must match the enum's values:
// "Shield" is at index 2 and becomes the value 2. Register offers the same list as the setting's
// choices. A new type also needs its own case in BuildModel, or its pickup gets no shapes.
const std::vector<std::string> kTypes{"Fever", "Magnet", "Shield", "Slowmo", "Key"};

// Each kind has its own shape as well as its own colour, so it reads at a glance and without colour:
// a flame, a horseshoe magnet, a round shield with a boss, an hourglass, a key.
void BuildModel(PowerUps type, LevelBuildContext& c, Transform& model) {
    auto shape = [&](PrimitiveType t, const char* name, const Color& color, const Vector3& at, const Vector3& size,
                     const Quaternion& turn = {}) {
        c.CreateShape(t, name, model, c.materials.Tinted(color), at, size, turn);
    };
    const Color gold = Color::FromBytes(250, 200, 50);
    const Color silver = Color::FromBytes(220, 225, 235);
    switch (type) {
        case PowerUps::Fever: {
            const Color flame = Color::FromBytes(255, 110, 30), core = Color::FromBytes(255, 220, 60);
            shape(PrimitiveType::Sphere, "Flame", flame, {0.0f, -0.15f, 0.0f}, {0.8f, 0.8f, 0.8f});
            shape(PrimitiveType::Sphere, "Tongue", flame, {0.08f, 0.28f, 0.0f}, {0.5f, 0.6f, 0.5f});
            shape(PrimitiveType::Sphere, "Tip", core, {0.14f, 0.6f, 0.0f}, {0.22f, 0.34f, 0.22f});
            // The core must poke out of the flame to be seen: its front reaches z = -0.25 - 0.2 =
            // -0.45, while the flame's ends at -0.4.
            shape(PrimitiveType::Sphere, "Core", core, {0.0f, -0.12f, -0.25f}, {0.45f, 0.45f, 0.4f});
            break;
        }
        case PowerUps::Magnet: {
            const Color red = Color::FromBytes(230, 40, 50);
            shape(PrimitiveType::Cube, "Left Arm", red, {-0.32f, 0.1f, 0.0f}, {0.24f, 0.7f, 0.26f});
            shape(PrimitiveType::Cube, "Right Arm", red, {0.32f, 0.1f, 0.0f}, {0.24f, 0.7f, 0.26f});
            // As wide as the arms' outer edges, 2 * (0.32 + 0.12) = 0.88, and its top at -0.2
            // overlaps their feet at -0.25, so the horseshoe has no gap.
            shape(PrimitiveType::Cube, "Bend", red, {0.0f, -0.32f, 0.0f}, {0.88f, 0.24f, 0.26f});
            shape(PrimitiveType::Cube, "Left Pole", silver, {-0.32f, 0.55f, 0.0f}, {0.25f, 0.2f, 0.27f});
            shape(PrimitiveType::Cube, "Right Pole", silver, {0.32f, 0.55f, 0.0f}, {0.25f, 0.2f, 0.27f});
            break;
        }
        case PowerUps::Shield: {
            const Color blue = Color::FromBytes(40, 110, 240);
            const Quaternion facing = Quaternion::Euler(90.0f, 0.0f, 0.0f);
            shape(PrimitiveType::Cylinder, "Rim", silver, Vector3::zero(), {1.05f, 0.06f, 1.05f}, facing);
            // Set toward -z so it stands in front of the rim, and 0.15 narrower, which leaves a
            // silver edge 0.075 wide all round.
            shape(PrimitiveType::Cylinder, "Face", blue, {0.0f, 0.0f, -0.03f}, {0.9f, 0.07f, 0.9f}, facing);
            shape(PrimitiveType::Sphere, "Boss", gold, {0.0f, 0.0f, -0.12f}, {0.3f, 0.3f, 0.2f});
            break;
        }
        case PowerUps::Slowmo: {
            const Color frame = Color::FromBytes(140, 80, 200), sand = Color::FromBytes(150, 230, 255);
            shape(PrimitiveType::Cylinder, "Top", frame, {0.0f, 0.5f, 0.0f}, {0.75f, 0.05f, 0.75f});
            shape(PrimitiveType::Cylinder, "Bottom", frame, {0.0f, -0.5f, 0.0f}, {0.75f, 0.05f, 0.75f});
            // This bulb spans y -0.01 to 0.49 and the lower one mirrors it, so they meet in a
            // narrow waist.
            shape(PrimitiveType::Sphere, "Upper Bulb", sand, {0.0f, 0.24f, 0.0f}, {0.55f, 0.5f, 0.55f});
            shape(PrimitiveType::Sphere, "Lower Bulb", sand, {0.0f, -0.24f, 0.0f}, {0.55f, 0.5f, 0.55f});
            shape(PrimitiveType::Cylinder, "Left Post", frame, {-0.33f, 0.0f, 0.0f}, {0.06f, 0.5f, 0.06f});
            shape(PrimitiveType::Cylinder, "Right Post", frame, {0.33f, 0.0f, 0.0f}, {0.06f, 0.5f, 0.06f});
            break;
        }
        case PowerUps::Key: {
            const Quaternion facing = Quaternion::Euler(90.0f, 0.0f, 0.0f);
            shape(PrimitiveType::Cylinder, "Bow", gold, {0.0f, 0.38f, 0.0f}, {0.5f, 0.06f, 0.5f}, facing);
            shape(PrimitiveType::Cylinder, "Eye", Color::FromBytes(120, 80, 20), {0.0f, 0.38f, -0.07f}, {0.2f, 0.02f, 0.2f},
                  facing);
            shape(PrimitiveType::Cube, "Shaft", gold, {0.0f, -0.12f, 0.0f}, {0.13f, 0.75f, 0.12f});
            shape(PrimitiveType::Cube, "Bit", gold, {0.13f, -0.4f, 0.0f}, {0.2f, 0.1f, 0.12f});
            shape(PrimitiveType::Cube, "Bit 2", gold, {0.11f, -0.24f, 0.0f}, {0.16f, 0.08f, 0.12f});
            break;
        }
    }
}

GameObject* BuildPowerUp(const PlacedObject& o, LevelBuildContext& c) {
    GameObject* go = c.CreatePlaced(o, "PowerUp");
    go->tag = "Powerup";
    go->layer = c.Layer("Collectable");
    const std::string name = o.settings.Text("type");
    // Stays Fever when the text matches no entry of kTypes.
    PowerUps type = PowerUps::Fever;
    for (size_t i = 0; i < kTypes.size(); ++i) {
        if (kTypes[i] == name) type = static_cast<PowerUps>(i);
    }
    go->AddComponent<PowerUp>()->type = type;
    // Shared by the trigger and the model, so the contact volume stays centred on the picture
    // while the object itself keeps its placed position.
    const float lift = c.config.pickupHeight + 0.45f;
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.8f;
    trigger->center = Vector3(0.0f, lift, 0.0f);
    GameObject* model = GameObject::Create("Model", &go->transform());
    model->layer = go->layer;
    model->transform().SetLocalPosition(Vector3(0.0f, lift, 0.0f));
    // Scaled on the child only, so the trigger's radius on the parent is unaffected.
    model->transform().SetLocalScale(Vector3(1.1f, 1.1f, 1.1f));
    model->AddComponent<PickupBob>();
    BuildModel(type, c, model->transform());
    return go;
}
}  // namespace

void PowerUpKinds::Register(LevelKinds& kinds) {
    LevelKind k;
    k.name = "PowerUp";
    k.summary = "a power-up pickup tagged \"Powerup\": fever, magnet, shield, slow motion or a chest-room key";
    // The setting's name must stay the same as the one BuildPowerUp reads.
    k.settings = {S::OneOf("type", kTypes, "what it gives")};
    k.build = BuildPowerUp;
    kinds.Add(k);
}
