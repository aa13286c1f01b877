/*
 * Runs a room where keys open shuffled reward boxes. Start picks the best reward, spawns the boxes
 * and shuffles; LootboxSelected then spends a key, marks the box opened, pays the reward at once
 * and shows it. The rewards keep their places in LootboxRewards and only their lootboxId changes,
 * so box index and reward index are two different numbers, joined by RewardInBox. The box objects
 * are views: a missing one skips the visuals but not the payment. ClaimRewards pays nothing and
 * only resets the room.
 */
#include "ChestRoomController.h"
#include "ui/Haptics.h"
#include "Lootbox.h"
#include "flow/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/math/Format.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Debug.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/UIManager.h"
#include <utility>

namespace {
constexpr const char* kKeyUsed = "KeyUsed";
constexpr const char* kOpenState = "Loot Box Open";

void SetKeyUsed(GameObject* key, bool used) {
    if (key == nullptr) return;
    if (auto* animator = key->GetComponent<Animator>()) animator->SetBool(kKeyUsed, used);
}
}  // namespace

void ChestRoomController::Awake() {
    if (_ins == nullptr) _ins = this;
    ShowKeys();
}

void ChestRoomController::OnDestroy() {
    // A later room never took the pointer, so destroying it must leave the first room published.
    if (_ins == this) _ins = nullptr;
}

void ChestRoomController::Start() {
    // Shuffle deals out box numbers without moving entries, so slot 8 filled here is still at
    // index 8 afterwards.
    GetBestReward();
    CreateBoxes();
    Shuffle();
}

void ChestRoomController::ShowKeys() {
    if (keyCountText != nullptr) keyCountText->text = Format::Int(keyCount);
}

void ChestRoomController::GetBestReward() {
    // A list of eight or fewer entries has no slot 8, and the method then changes nothing.
    if (LootboxRewards.size() <= static_cast<size_t>(kBestRewardSlot)) return;
    MultiDimensionalRewards& slot = LootboxRewards[kBestRewardSlot];
    for (const BestReward& candidate : BestRewards) {
        // Any non-zero value counts as owned. With candidates 1, 2, 3 and skins 1 and 2 owned, the
        // slot gets rewardAmount 3, which is a skin id and not a number of gems.
        if (PlayerPrefs::GetInt(SaveKeys::Skin(candidate.id), 0) != 0) continue;
        slot.rewardType = RewardEnum::BestReward;
        slot.icon = candidate.icon;
        slot.confetiIcon = candidate.icon;
        slot.rewardAmount = candidate.id;
        if (bestRewardIcon != nullptr) {
            bestRewardIcon->sprite = candidate.icon;
            if (Transform* frame = bestRewardIcon->transform().parent()) frame->gameObject().SetActive(true);
        }
        return;
    }
    // Every candidate is owned. Left as it was, the slot would hand out a skin the player already has
    // and put it on them in place of the one they chose; it pays gems instead.
    if (bestRewardIcon != nullptr) {
        if (Transform* frame = bestRewardIcon->transform().parent()) frame->gameObject().SetActive(false);
    }
    slot.rewardType = RewardEnum::Money;
    slot.rewardAmount = allSkinsOwnedGems;
    slot.icon = "gem";
    slot.confetiIcon = "gem";
}

void ChestRoomController::CreateBoxes() {
    // The shorter list sets the number of boxes. A null container is left out without shifting the
    // others, because box index and container index must stay equal.
    for (size_t i = 0; i < LootboxRewards.size() && i < lootboxContainers.size(); ++i) {
        Transform* container = lootboxContainers[i];
        if (container == nullptr) continue;
        if (GameObject* box = Instantiate(lootboxTemplate, container)) {
            box->transform().SetLocalPosition(Vector3::zero());
            box->transform().SetRotation(transform().rotation());
        }
    }
}

void ChestRoomController::Shuffle() {
    const int n = static_cast<int>(LootboxRewards.size());
    LootboxIndex.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) LootboxIndex[static_cast<size_t>(i)] = i;
    // Forward Fisher–Yates on the game's seeded random numbers, so a seeded run shuffles the same way.
    for (int i = 0; i + 1 < n; ++i) {
        // Picks from i onwards, so places already dealt stay fixed and each box number still
        // appears exactly once. The last place has nothing left to swap with, so the loop stops
        // before it.
        const int j = Random::Range(i, n);
        std::swap(LootboxIndex[static_cast<size_t>(i)], LootboxIndex[static_cast<size_t>(j)]);
    }
    // Entry k goes to box LootboxIndex[k]. For example, an order starting 4, 0, 7 puts reward 0 in
    // box 4, reward 1 in box 0 and reward 2 in box 7.
    for (int k = 0; k < n; ++k) LootboxRewards[static_cast<size_t>(k)].lootboxId = LootboxIndex[static_cast<size_t>(k)];
}

Lootbox* ChestRoomController::BoxAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= lootboxContainers.size() || lootboxContainers[static_cast<size_t>(index)] == nullptr) {
        return nullptr;
    }
    Transform* box = lootboxContainers[static_cast<size_t>(index)]->GetChild(0);
    return box != nullptr ? box->gameObject().GetComponent<Lootbox>() : nullptr;
}

GameObject* ChestRoomController::OpenedEffectAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= lootboxContainers.size() || lootboxContainers[static_cast<size_t>(index)] == nullptr) {
        return nullptr;
    }
    Transform* holder = lootboxContainers[static_cast<size_t>(index)]->parent();
    Transform* effect = holder != nullptr ? holder->GetChild(1) : nullptr;
    return effect != nullptr ? &effect->gameObject() : nullptr;
}

int ChestRoomController::RewardInBox(int index) const {
    for (size_t k = 0; k < LootboxRewards.size(); ++k) {
        if (LootboxRewards[k].lootboxId == index) return static_cast<int>(k);
    }
    return -1;
}

void ChestRoomController::LootboxSelected(int index) {
    // The refusals all come before the key is spent, so a tap on an opened box or a bad index
    // costs nothing.
    if (keyCount <= 0) return;
    if (index < 0 || static_cast<size_t>(index) >= LootboxRewards.size()) return;
    if (LootboxRewards[static_cast<size_t>(index)].opened) return;
    const int rewardIndex = RewardInBox(index);
    if (rewardIndex < 0) return;  // the room is not set up yet

    SetKeyUsed(keyObject, true);
    ++openedLootboxCount;
    // Marks the entry by box number, while the reward below is read by reward number. If box 2
    // holds reward 8, entry 2 becomes opened and entry 8 is paid, so box 8 can still be tapped.
    LootboxRewards[static_cast<size_t>(index)].opened = true;

    const MultiDimensionalRewards& reward = LootboxRewards[static_cast<size_t>(rewardIndex)];
    Lootbox* box = BoxAt(index);
    if (box != nullptr) {
        if (auto* animator = box->GetComponent<Animator>()) animator->Play(kOpenState);
        if (box->rewardImage != nullptr) box->rewardImage->sprite = reward.icon;
    }
    if (GameObject* effect = OpenedEffectAt(index)) effect->SetActive(true);
    selectedRewardIds.push_back(rewardIndex);
    --keyCount;
    ShowKeys();
    Haptics::Impact(HapticType::Light);

    if (reward.rewardType == RewardEnum::Money) {
        if (UIManager::agent != nullptr) UIManager::agent->AddGems(reward.rewardAmount);
        if (box != nullptr && box->rewardText != nullptr) box->rewardText->text = Format::Int(reward.rewardAmount);
    } else if (reward.rewardType == RewardEnum::BestReward) {
        // The skin is owned and worn at once.
        PlayerPrefs::SetInt(SaveKeys::Skin(reward.rewardAmount), 1);
        PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, reward.rewardAmount);
        // A skin has no amount to print, so the text is hidden and the picture moves to x 105.
        if (box != nullptr && box->rewardText != nullptr) box->rewardText->gameObject().SetActive(false);
        if (box != nullptr && box->rewardImage != nullptr) {
            if (auto* rect = box->rewardImage->GetComponent<RectTransform>()) rect->anchoredPosition = {105.0f, 0.0f};
        }
    }

    Ref<ChestRoomController> self(this);
    // All nine open: the room is done, whatever keys are left (a video taken early can leave some).
    if (openedLootboxCount >= static_cast<int>(LootboxRewards.size())) {
        Tweens::DelayedCall(kCloseDelay, [] {
            if (UIManager::agent != nullptr) UIManager::agent->CloseChestRoom();
        }).SetLink(handle());
    } else if (keyCount == 0 && noMoreKeyLabel != nullptr) {
        noMoreKeyLabel->SetActive(true);
    }
    Tweens::DelayedCall(kKeyUsedSeconds, [self] {
        if (self) SetKeyUsed(self->keyObject, false);
    }).SetLink(handle());
}

void ChestRoomController::AddKey() {
    keyCount += 3;
    ShowKeys();
    if (noMoreKeyLabel != nullptr) noMoreKeyLabel->SetActive(false);
}

void ChestRoomController::ClaimRewards() {
    if (confetiEffect != nullptr) confetiEffect->Play();
    Ref<ChestRoomController> self(this);
    // Rewards were paid when the boxes opened, so this only resets the room's state. keyCount is
    // not reset, and any keys left carry over.
    Tweens::DelayedCall(kClaimPause, [self] {
        if (!self) return;
        ChestRoomController& room = *self;
        room.selectedRewardIds.clear();
        for (size_t i = 0; i < room.lootboxContainers.size(); ++i) {
            if (GameObject* effect = room.OpenedEffectAt(static_cast<int>(i))) effect->SetActive(false);
            if (Lootbox* box = room.BoxAt(static_cast<int>(i))) {
                // Out of the container now, so the new box is its first child; gone at the frame's end.
                box->transform().SetParent(nullptr);
                Object::Destroy(&box->gameObject());
            }
        }
        // A fresh room: every box closed again.
        for (MultiDimensionalRewards& reward : room.LootboxRewards) reward.opened = false;
        room.openedLootboxCount = 0;
        room.CreateBoxes();
        room.Shuffle();
    }).SetLink(handle());
}

// Only logs a message; extra keys arrive through AddKey.
void ChestRoomController::CallRewardedAd() { Debug::Log("ChestRoomController.CallRewardedAd: rewarded videos for keys go through RewardedVideoManager"); }
