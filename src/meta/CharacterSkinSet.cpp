/*
 * Shows a skin on its model, either directly from this object's own materials and colours or by id
 * from the customization manager's list, and can add itself to that list.
 */
#include "CharacterSkinSet.h"
#include "CustomizationManager.h"
#include "body/Colorizer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

void CharacterSkinSet::SetMySkin() {
    for (const Ref<Renderer>& renderer : partsRenderers) {
        if (renderer) renderer->SetSharedMaterial(characterMaterial);
    }
    if (myColorizer) myColorizer->SetGradient(std::vector<Color>(startColors.begin(), startColors.end()));
}

void CharacterSkinSet::AddMeToSkinList() {
    if (customManager == nullptr) return;
    // The new skin's id is the list's size before the push, so after four skins it gets id 4; a
    // second call adds a second entry.
    customManager->characterSkins.push_back(
        {characterMaterial, colorA, colorB, colorC, std::vector<Color>(startColors.begin(), startColors.end())});
}

void CharacterSkinSet::SetSkidWithID(int id) {
    if (customManager == nullptr || id < 0 || static_cast<size_t>(id) >= customManager->characterSkins.size()) return;
    customManager->SetCharacterSkin(id);
    if (myColorizer) myColorizer->SetGradient(customManager->characterSkins[static_cast<size_t>(id)].startColors);
}

std::array<Color, 3> CharacterSkinSet::SolidColors() const {
    const auto base = [](const std::shared_ptr<Material>& m) { return m != nullptr ? m->color() : Color::black(); };
    return {base(colorA), base(colorB), base(colorC)};
}
