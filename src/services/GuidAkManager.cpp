/*
 * Shows one guide step at a time and records it as seen the moment it is displayed, not when it is
 * closed. The step at index i is saved under guide key i + 1, because key 0 belongs to
 * GuidManager. Display asks GuidManager::GuidBg for the mask behind the step, and Hide takes that
 * shared mask down again.
 */
#include "GuidAkManager.h"
#include "AdsName.h"
#include "GuidManager.h"
#include "flow/SaveKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/GuideOverlay.h"
#include "platform/ui/RectTransform.h"

namespace {
bool Seen(int step) { return PlayerPrefs::GetInt(SaveKeys::Guide(AdsName::crimsonlantern_guid, step), 0) != 0; }
}  // namespace

void GuidAkManager::Awake() { Instance = this; }

void GuidAkManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // The overlay outlives the scene; a guide that goes with its scene takes its mask along.
    if (isShow) GuideOverlay::Shared().Hide();
}

void GuidAkManager::Start() {
    if (!Seen(1)) Display(0);
    // Read again after Display, which may just have saved key 1.
    if (Seen(1) && Seen(2) && Seen(3)) gameObject().SetActive(false);
}

void GuidAkManager::Display(int index) {
    // An index outside the list changes nothing, not even the saved key.
    if (index < 0 || static_cast<size_t>(index) >= guid.size()) return;
    isShow = true;
    currentIndex = index;
    for (size_t i = 0; i < guid.size(); ++i) {
        if (guid[i] != nullptr) guid[i]->gameObject().SetActive(static_cast<int>(i) == index);
    }
    if (GuidManager::instance != nullptr) GuidManager::instance->GuidBg();
    PlayerPrefs::SetInt(SaveKeys::Guide(AdsName::crimsonlantern_guid, index + 1), 1);
    PlayerPrefs::Save();
}

void GuidAkManager::Hide() {
    isShow = false;
    for (RectTransform* step : guid) {
        if (step != nullptr) step->gameObject().SetActive(false);
    }
    GuideOverlay::Shared().Hide();
}
