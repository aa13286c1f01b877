#include "RunnerOutfit.h"
#include "CatalogueConfig.h"
#include "OutfitModels.h"
#include "body/Colorizer.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "meta/CustomizationManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include <string>

namespace {
constexpr float kPartUnits = 100.0f;  // a string part's children undo its hundredths scale
constexpr int kHeadPart = 10;
// The head's yarn stands out from its winding by the string's thickness, so the models, laid out on the
// bare winding, are fitted a quarter larger about the head's centre (0.23 above the neck).
constexpr float kHeadFit = 1.25f;
constexpr float kHeadCentre = 0.23f;

Transform* FindDeep(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root;
    for (Transform* child : root.children()) {
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

std::shared_ptr<Material> Solid(const std::string& name, const Color& color) {
    auto m = Material::Create(name, ShaderKind::Lit);
    m->SetColor(color);
    return m;
}

void AddPiece(PrimitiveType type, const char* name, Transform* parent, const std::shared_ptr<Material>& material,
              const Vector3& position, const Vector3& scale) {
    if (parent == nullptr) return;
    GameObject* go = Primitives::CreateObject(type, name, parent, material);
    go->layer = parent->gameObject().layer;
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
}

// An outfit object on the head, in neck space, hidden; a hat also gets a collider that wakes when the
// hat is thrown off (the "Thrown" layer meets only the ground).
GameObject* HeadPiece(const OutfitModels::Model& model, const std::string& name, Transform& head,
                      const CatalogueConfig::Product& p, bool withCollider) {
    GameObject* go = OutfitModels::Build(model, name, &head, p.color, p.accent);
    go->transform().SetLocalPosition(Vector3(0.0f, kHeadCentre * (1.0f - kHeadFit) * kPartUnits, 0.0f));
    go->transform().SetLocalScale(Vector3(kPartUnits * kHeadFit, kPartUnits * kHeadFit, kPartUnits * kHeadFit));
    const int thrown = LayerMask::NameToLayer("Thrown");
    if (thrown >= 0) go->layer = thrown;
    if (withCollider && !model.empty()) {
        auto* box = go->AddComponent<BoxCollider>();
        box->center = Vector3(0.0f, 0.48f, 0.0f);
        box->size = Vector3(0.4f, 0.2f, 0.4f);
        box->SetEnabled(false);
    }
    go->SetActive(false);
    return go;
}
}  // namespace

void BuildRunnerOutfit(StringCharacter& runner, const CatalogueConfig& catalogue, CustomizationManager& manager) {
    Transform& root = runner.transform();
    manager.characterMaterial = runner.characterMaterial;
    manager.characterColorizer = runner.GetComponent<Colorizer>();
    manager.hatsUnlockOrder = catalogue.hatsUnlockOrder;

    const auto skins = catalogue.Products(LocalProductType::Skin);
    const auto first = [&skins](size_t accent) { return skins.empty() ? Color::white() : skins[0].accents[accent]; };
    manager.colorA = Solid("Runner Accent", first(0));
    manager.colorB = Solid("Runner Bone", first(1));
    manager.colorC = Solid("Runner Eyes", first(2));

    // Shoes on the feet and bands on the wrists: the accent that tells skins apart from afar.
    for (const char* side : {"L", "R"}) {
        Transform* knee = FindDeep(root, std::string("Knee.") + side);
        AddPiece(PrimitiveType::Cube, "Shoe", knee, manager.colorA, Vector3(0.0f, -0.47f, 0.05f), Vector3(0.2f, 0.09f, 0.3f));
        Transform* elbow = FindDeep(root, std::string("Elbow.") + side);
        AddPiece(PrimitiveType::Cylinder, "Band", elbow, manager.colorA, Vector3(0.0f, -0.3f, 0.0f), Vector3(0.17f, 0.03f, 0.17f));
    }
    // Every bone shares the skin's bone colour.
    for (const Ref<StringPart>& part : runner.stringParts) {
        if (!part) continue;
        if (Transform* bone = part->transform().GetChild(2)) {
            if (auto* renderer = bone->gameObject().GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(manager.colorB);
        }
    }
    StringPart* head = runner.stringParts.size() > kHeadPart ? runner.stringParts[kHeadPart].get() : nullptr;
    if (head == nullptr) return;
    // The eyes sit on the head's bone (a unit ball inside the yarn), so they fall with it.
    if (Transform* bone = head->transform().GetChild(2)) {
        for (float x : {-0.26f, 0.26f}) {
            AddPiece(PrimitiveType::Sphere, "Eye", bone, manager.colorC, Vector3(x, 0.12f, 0.7f), Vector3(0.24f, 0.28f, 0.2f));
        }
    }

    const auto hats = catalogue.Products(LocalProductType::Hat);
    for (size_t id = 0; id < hats.size(); ++id) {
        manager.hats.emplace_back(HeadPiece(OutfitModels::Hat(hats[id].model), "Hat " + std::to_string(id), head->transform(), hats[id], true));
    }
    const auto glasses = catalogue.Products(LocalProductType::Sunglasses);
    for (size_t id = 0; id < glasses.size(); ++id) {
        manager.glasses.emplace_back(HeadPiece(OutfitModels::Glasses(glasses[id].model), "Glasses " + std::to_string(id), head->transform(), glasses[id], false));
    }

    for (size_t id = 0; id < skins.size(); ++id) {
        const CatalogueConfig::Product& s = skins[id];
        CustomizationManager::CharacterSkin skin;
        skin.ropeMaterial = Material::Create(s.name + " Yarn", ShaderKind::Yarn);
        skin.ropeMaterial->SetColor(s.rope);
        skin.colorA = Solid(s.name + " Accent", s.accents[0]);
        skin.colorB = Solid(s.name + " Bone", s.accents[1]);
        skin.colorC = Solid(s.name + " Eyes", s.accents[2]);
        skin.startColors.assign(s.gradient.begin(), s.gradient.end());
        manager.characterSkins.push_back(std::move(skin));
    }
}
