/*
 * Sets up the whole bar once, in Start, from the saved level number; later changes to the save
 * show only when a new bar starts. The level's place in its block of ten picks between two
 * layouts: an ordinary level marks its own tile, while the tenth makes the last tile and the race
 * button pulse. A final pass then ticks the tiles before the current one and numbers the others.
 */
#include "MilestoneBar.h"
#include "UIManager.h"
#include "flow/SaveKeys.h"
#include "platform/math/Format.h"
#include "platform/scene/TransformTweens.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "services/Ads_Manager.h"

namespace {
bool VariantFour() { return Ads_Manager::agent != nullptr && Ads_Manager::agent->IsVariant(4); }

void Pulse(Transform& t) { TransformTweens::Scale(t, 1.3f, 1.0f).SetLoops(-1, LoopType::Yoyo); }
}  // namespace

void MilestoneBar::Start() {
    if (milestones.empty()) return;
    // A saved 12 gives n = 13, r = 3 and b = 10, so the tile at index 2 is current. A saved 9
    // gives r = 0, which stands for the tenth level.
    const int n = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1;
    const int r = n % 10;
    const int b = n - r;
    const int count = static_cast<int>(milestones.size());
    if (r != 0) {
        if (n % 5 == 0 && VariantFour()) {
            if (bonusLevel != nullptr) bonusLevel->SetActive(true);
            if (UIManager::agent != nullptr) UIManager::agent->SetMotorButton(false);
            gameObject().SetActive(false);  // the steps below still run on the hidden bar
        }
        if (r - 1 < count && milestones[static_cast<size_t>(r - 1)] != nullptr) {
            Image& m = *milestones[static_cast<size_t>(r - 1)];
            m.sprite = current;
            TransformTweens::Scale(m.transform(), 1.25f, 1.0f).SetEase(Ease::OutBack);
        }
        if (r > 4 && giftIcon != nullptr) giftIcon->SetActive(false);
    } else {
        if (Image* last = milestones.back().get()) Pulse(last->transform());
        if (tap2race != nullptr) {
            tap2race->SetActive(true);
            Pulse(tap2race->transform());
        }
        if (giftIcon != nullptr) giftIcon->SetActive(false);
    }
    // Outside variant 4 the gift icon goes whatever the level; with no Ads_Manager it keeps the
    // state set above.
    if (Ads_Manager::agent != nullptr && !VariantFour() && giftIcon != nullptr) giftIcon->SetActive(false);
    // The last tile is left out and so never ticked or numbered. With b = 10, the tile at index 3
    // gets the label 14.
    for (int i = 0; i < count - 1; ++i) {
        Image* m = milestones[static_cast<size_t>(i)].get();
        if (m == nullptr) continue;
        if (i < r - 1 || r == 0) {
            m->sprite = completed;
            if (Transform* first = m->transform().GetChild(0)) first->gameObject().SetActive(false);
            m->transform().SetLocalScale(Vector3(0.8f, 0.8f, 0.8f));
        } else if (auto* label = m->GetComponentInChildren<TextLabel>(true)) {
            label->text = Format::Int(b + i + 1);
        }
    }
}
