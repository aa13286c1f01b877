#include "CustomizationManager.h"
#include "flow/SaveKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"

namespace {
GameObject* HatAt(const std::vector<Ref<GameObject>>& hats, int id) {
    if (id < 0 || static_cast<size_t>(id) >= hats.size()) return nullptr;
    return hats[static_cast<size_t>(id)].get();
}
}  // namespace

void CustomizationManager::SetCharacterHat(int hatID, int prevHat, bool shouldThrowTheOther) {
    if (GameObject* hat = HatAt(hats, hatID)) hat->SetActive(true);
    GameObject* previous = HatAt(hats, prevHat);
    if (previous == nullptr) return;
    if (shouldThrowTheOther) {
        ThrowHat(*previous);
    } else {
        previous->SetActive(false);
    }
}

void CustomizationManager::ThrowHat(GameObject& hat) {
    // The hat falls from where it sat, its centre of mass worked out from its own colliders.
    // A hat thrown before keeps the body it got then.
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
