#include "CustomizationManager.h"
#include "body/Colorizer.h"
#include "flow/SaveKeys.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/store/PlayerPrefs.h"
#include <algorithm>

namespace {
GameObject* At(const std::vector<Ref<GameObject>>& objects, int id) {
    if (id < 0 || static_cast<size_t>(id) >= objects.size()) return nullptr;
    return objects[static_cast<size_t>(id)].get();
}

// Every property of `from` written into `to`, which keeps its identity (and the properties `from`
// lacks), so the renderers that share `to` show the change.
void CopyProperties(const Material& from, Material& to) {
    for (const MaterialProperty& p : from.properties()) {
        switch (p.type) {
            case MaterialPropertyType::Color: to.SetColor(p.name, Color(p.vector.x, p.vector.y, p.vector.z, p.vector.w)); break;
            case MaterialPropertyType::Float: to.SetFloat(p.name, p.vector.x); break;
            case MaterialPropertyType::Int: to.SetInt(p.name, p.intValue); break;
            case MaterialPropertyType::Vector: to.SetVector(p.name, p.vector); break;
            case MaterialPropertyType::Texture: to.SetTexture(p.name, p.texture); break;
        }
    }
}

void CopyInto(const std::shared_ptr<Material>& from, const std::shared_ptr<Material>& to) {
    if (from != nullptr && to != nullptr && from != to) CopyProperties(*from, *to);
}
}  // namespace

void CustomizationManager::Start() {
    if (shouldSkipSetting) {
        SetCharacterSkin(0);
        return;
    }
    SetCharacterSkin(PlayerPrefs::GetInt(SaveKeys::SELECTED_SKIN, 0));
    SetCharacterHat(PlayerPrefs::GetInt(SaveKeys::SELECTED_HAT, 0), 0, false);
    SetCharacterGlasses(PlayerPrefs::GetInt(SaveKeys::SELECTED_GLAS, 0));
}

void CustomizationManager::SetCharacterSkin(int skinId) {
    if (skinId < 0 || static_cast<size_t>(skinId) >= characterSkins.size()) return;
    const CharacterSkin& skin = characterSkins[static_cast<size_t>(skinId)];
    CopyInto(skin.ropeMaterial, characterMaterial);
    CopyInto(skin.colorA, colorA);
    CopyInto(skin.colorB, colorB);
    CopyInto(skin.colorC, colorC);
    Colorizer* colorizer = characterColorizer.get();
    if (colorizer == nullptr) return;
    const size_t count = std::min<size_t>(skin.startColors.size(), 8);
    if (colorizer->characterColors.size() < count) colorizer->characterColors.resize(count);
    std::copy_n(skin.startColors.begin(), count, colorizer->characterColors.begin());
    colorizer->UpdateGradient(true);
}

void CustomizationManager::SetCharacterHat(int hatID, int prevHat, bool shouldThrowTheOther) {
    if (GameObject* hat = At(hats, hatID)) hat->SetActive(true);
    GameObject* previous = At(hats, prevHat);
    if (previous == nullptr) return;
    if (shouldThrowTheOther) {
        ThrowHat(*previous);
    } else {
        previous->SetActive(false);
    }
}

void CustomizationManager::SetCharacterGlasses(int id) {
    for (size_t i = 0; i < glasses.size(); ++i) {
        if (GameObject* pair = glasses[i].get()) pair->SetActive(static_cast<int>(i) == id && id != 0);
    }
}

void CustomizationManager::ThrowHat(GameObject& hat) {
    // The hat falls from where it sat, its centre of mass worked out from its own colliders, which stay
    // off while it is worn so the runner's body never touches anything through its hat. A hat thrown
    // before keeps the body it got then.
    std::vector<Collider*> colliders;
    hat.GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) c->SetEnabled(true);
    Rigidbody* body = hat.GetComponent<Rigidbody>();
    if (body == nullptr) body = hat.AddComponent<Rigidbody>();
    body->ResetCenterOfMass();
    hat.transform().SetParent(nullptr);
}

int CustomizationManager::GetHatUnlockId() const {
    const int start = PlayerPrefs::GetInt(SaveKeys::HAT_STEPS, 0);
    if (start < 0) return -1;
    for (size_t i = static_cast<size_t>(start); i < hatsUnlockOrder.size(); ++i) {
        const int id = hatsUnlockOrder[i];
        if (PlayerPrefs::GetInt(SaveKeys::Hat(id), 0) == 0) return id;
    }
    return -1;
}
