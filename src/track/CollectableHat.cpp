/*
 * Picks a hat to offer at the start, shows its model, and on pickup hands the hat to the
 * customization manager and the UI. Start has to run first, because CollectHat passes on the hatID
 * chosen there.
 */
#include "CollectableHat.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "meta/CustomizationManager.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/UIManager.h"

namespace {
CustomizationManager* Manager() {
    return GameManager::agent != nullptr ? GameManager::agent->customizationManager.get() : nullptr;
}

void SetHatModelActive(std::vector<Ref<GameObject>>& models, int index, bool on) {
    if (index < 0 || static_cast<size_t>(index) >= models.size()) return;
    if (GameObject* model = models[static_cast<size_t>(index)].get()) model->SetActive(on);
}
}  // namespace

void CollectableHat::Start() {
    CustomizationManager* manager = Manager();
    hatID = manager != nullptr ? manager->GetHatUnlockId() : -1;
    if (hatID == -1) {
        gameObject().SetActive(false);
        return;
    }
    // Hide then show, so hat 6 (entry 0) ends shown.
    SetHatModelActive(hatsToUnlock, 0, false);
    // Hat 8 shows entry 2. An id without an entry, below 6 or past the list, shows no model, as
    // the helper ignores such indexes.
    SetHatModelActive(hatsToUnlock, hatID - kFirstOfferedHat, true);
}

void CollectableHat::CollectHat() {
    if (collected) return;
    gameObject().SetActive(false);
    collected = true;
    if (CustomizationManager* manager = Manager()) {
        manager->SetCharacterHat(hatID, PlayerPrefs::GetInt(SaveKeys::SELECTED_HAT, 0), true);
    }
    if (UIManager::agent != nullptr) UIManager::agent->ReportHatOffer(hatID);
}
