#include "OutfitModels.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace {
using Model = OutfitModels::Model;
using Paint = OutfitModels::Paint;

constexpr std::array<std::string_view, 17> kHats = {"beanie", "cap",    "bucket", "beret",     "headband", "tophat",
                                                    "cowboy", "party",  "chef",   "viking",    "wizard",   "crown",
                                                    "halo",   "propeller", "fez", "pirate",    "bunny"};
constexpr std::array<std::string_view, 17> kGlasses = {"round",  "square", "shades",  "nerd",   "sport", "aviator",
                                                       "heart",  "star",   "visor",   "monocle", "cateye", "golden",
                                                       "neon",   "pixel",  "diamond", "ski",    "threed"};

template <size_t N>
std::string Join(const std::array<std::string_view, N>& names) {
    std::string s;
    for (std::string_view n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}
}  // namespace

bool OutfitModels::IsHat(std::string_view name) { return std::find(kHats.begin(), kHats.end(), name) != kHats.end(); }
bool OutfitModels::IsGlasses(std::string_view name) {
    return std::find(kGlasses.begin(), kGlasses.end(), name) != kGlasses.end();
}
std::string OutfitModels::HatNames() { return Join(kHats); }
std::string OutfitModels::GlassesNames() { return Join(kGlasses); }

Color OutfitModels::PaintColor(Paint paint, const Color& main, const Color& accent) {
    switch (paint) {
        case Paint::Main: return main;
        case Paint::Accent: return accent;
        case Paint::Lens: return Color(accent.r * 0.55f, accent.g * 0.55f, accent.b * 0.55f, 1.0f);
        case Paint::Metal: return Color::FromBytes(200, 200, 210);
    }
    return main;
}

GameObject* OutfitModels::Build(const Model& model, const std::string& name, Transform* parent, const Color& main,
                                const Color& accent) {
    GameObject* root = GameObject::Create(name, parent);
    std::array<std::shared_ptr<Material>, 4> materials{};
    for (const Piece& piece : model) {
        auto& material = materials[static_cast<size_t>(piece.paint)];
        if (material == nullptr) {
            material = Material::Create(name, ShaderKind::Lit);
            material->SetColor(PaintColor(piece.paint, main, accent));
        }
        GameObject* go = GameObject::Create("Piece", &root->transform());
        go->transform().SetLocalPosition(piece.position);
        go->transform().SetLocalEulerAngles(piece.euler);
        go->transform().SetLocalScale(piece.scale);
        go->AddComponent<MeshFilter>()->sharedMesh = piece.mesh;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    return root;
}

OutfitModels::Model OutfitModels::Hat(std::string_view name) {
    (void)name;
    return {};
}

OutfitModels::Model OutfitModels::Glasses(std::string_view name) {
    (void)name;
    return {};
}
