/*
 * Highlights the first guide step shortly after the scene starts, as long as guide key 0 is
 * unsaved. Start launches DelayedDisplay, which waits and then lets Display activate one rectangle
 * and hand it to the shared overlay. GuidBg uses the same overlay for a pair of rectangles, so
 * both leave it alone while it is already showing.
 */
#include "GuidManager.h"
#include "AdsName.h"
#include "flow/SaveKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/GuideOverlay.h"
#include "platform/ui/RectTransform.h"

namespace {
std::string GuideKey(int step) { return SaveKeys::Guide(AdsName::crimsonlantern_guid, step); }
}  // namespace

void GuidManager::Awake() { instance = this; }

void GuidManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The overlay outlives the scene; a guide that goes with its scene takes its mask along.
    if (isShow) GuideOverlay::Shared().Hide();
}

void GuidManager::Start() {
    if (PlayerPrefs::GetInt(GuideKey(0), 0) == 0) StartCoroutine(DelayedDisplay(0));
}

Routine GuidManager::DelayedDisplay(int step) {
    co_await WaitForSeconds(step == 4 ? 3.0f : 0.05f);
    Display(step);
    if (Finger != nullptr) Finger->SetActive(true);
}

void GuidManager::ShowOnly(int index) {
    for (size_t i = 0; i < guid.size(); ++i) {
        if (guid[i] != nullptr) guid[i]->gameObject().SetActive(static_cast<int>(i) == index);
    }
}

void GuidManager::Display(int index) {
    if (index < 0 || static_cast<size_t>(index) >= guid.size()) return;
    currentIndex = index;
    isShow = true;
    ShowOnly(index);
    GuideOverlay& overlay = GuideOverlay::Shared();
    // With the overlay busy the step is active but not highlighted, and key 0 stays unsaved, so a
    // later Start tries again.
    if (overlay.IsShowing()) return;
    overlay.SetTargets({guid[static_cast<size_t>(index)]});
    overlay.Show(0);
    PlayerPrefs::SetInt(GuideKey(0), 1);
    PlayerPrefs::Save();
}

void GuidManager::GuidBg() {
    GuideOverlay& overlay = GuideOverlay::Shared();
    // Indices 1 and 2 are read below, so a shorter list has to stop here.
    if (overlay.IsShowing() || guid.size() < 3) return;
    isShow = true;
    overlay.SetTargets({guid[1], guid[2]});
    overlay.Show(0);
    if (Finger != nullptr) Finger->SetActive(false);
}

void GuidManager::Hide() {
    isShow = false;
    // No index equals -1, so this switches every rectangle off.
    ShowOnly(-1);
    GuideOverlay::Shared().Hide();
}
