/*
 * Builds the controllers behind the upgrade panel and the chest room and wires them to widgets
 * looked up by name in screens that already exist. The screen supplies the layout; this code
 * attaches the components, fills in their references and connects button presses to their methods.
 * Chest boxes are the exception, as LootboxTemplate returns a function that creates a whole box
 * with its opening animation. BuildChestRoom hands that function to the room's controller along
 * with a reward list whose order ties each reward to a container and a button.
 */
#include "MetaScreens.h"
#include "ProductIcons.h"
#include "UiLayout.h"
#include "meta/ChestRewards.h"
#include "meta/ChestRoomController.h"
#include "meta/KeysManager.h"
#include "meta/Lootbox.h"
#include "meta/PopupRewardItem.h"
#include "meta/UpgradeManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/Ads_Manager.h"

namespace {
// A UI element under `parent` stretched between the anchors (fractions of the parent), grown by `size`.
GameObject* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size = {0, 0},
                    Vector2 pos = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    // Where the two anchors are equal on an axis, the size is absolute: anchors {0, 0.5} and {0,
    // 0.5} with size {100, 100} give a 100 by 100 square. Where they differ, the size is added to
    // the stretched extent.
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    rect->anchoredPosition = pos;
    return go;
}

Image* AddImage(GameObject* go, Color color, float radius = 0.0f, const char* sprite = "") {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->sprite = sprite;
    return image;
}

// Stands in for RewardedVideoManager::RewardedVideoMoreKeys until that manager is in the scene: the video
// of placement More_Keys, and three more keys for the room when it was watched to the end.
void RewardedVideoMoreKeys() {
    // Without an ads manager the button does nothing and no key is given.
    if (Ads_Manager::agent == nullptr) return;
    Ads_Manager::agent->ShowRewardedVideo(REWARD_TYPE::More_Keys, [] {
        // Looked up again when the reward arrives, because the room may have gone while the video
        // was playing.
        if (ChestRoomController::ins() != nullptr) ChestRoomController::ins()->AddKey();
    });
}

const Color kChestClosed = Color::FromBytes(156, 91, 46);
const Color kChestOpen = Color::FromBytes(214, 160, 92);
const Color kLid = Color::FromBytes(122, 67, 31);
const Color kGold = Color::FromBytes(255, 210, 63);
}  // namespace

UpgradeManager* MetaScreens::BuildUpgrades(UiScreen& menu, StringCharacter* runner) {
    // The holder carries the component, so without it nothing can be built and the caller gets
    // null.
    GameObject* holder = menu.RequireObject("Upgrades");
    if (holder == nullptr) return nullptr;
    auto* upgrades = holder->AddComponent<UpgradeManager>();
    upgrades->speedPrice = menu.Require<TextLabel>("speedPrice");
    upgrades->scorePrice = menu.Require<TextLabel>("scorePrice");
    upgrades->speedLevel = menu.Require<TextLabel>("speedLevel");
    upgrades->scoreLevel = menu.Require<TextLabel>("scoreLevel");
    upgrades->speedRV = menu.RequireObject("speedRV");
    upgrades->scoreRV = menu.RequireObject("scoreRV");
    upgrades->_stringCharacter = runner;
    // The listeners keep a plain pointer to the component, so it must live as long as the buttons
    // can be pressed. A missing button only loses its listener.
    if (auto* b = menu.Require<Button>("speedButton")) b->AddListener([upgrades] { upgrades->UpgradeSpeed(); });
    if (auto* b = menu.Require<Button>("scoreButton")) b->AddListener([upgrades] { upgrades->UpgradeScore(); });
    return upgrades;
}

Template MetaScreens::LootboxTemplate() {
    // Captures nothing, so it can be called any number of times, and each call builds a separate
    // box under the given parent.
    return [](Transform* parent) {
        GameObject* root = Element("Lootbox", parent, {0, 0}, {1, 1});
        auto* box = root->AddComponent<Lootbox>();
        box->background = AddImage(Element("background", &root->transform(), {0, 0}, {1, 1}), kChestClosed, 28.0f);
        // Stretches across the full width, 24 high, with its centre 20 below the middle of the
        // box.
        GameObject* band = Element("band", &root->transform(), {0, 0.5f}, {1, 0.5f}, {0, 24}, {0, -20});
        // Decoration must not catch taps; they pass through to what lies beneath.
        AddImage(band, kGold)->raycastTarget = false;

        GameObject* reward = Element("rewardImage", &root->transform(), {0, 0.5f}, {0, 0.5f}, {100, 100}, {62, -18});
        box->rewardImage = AddImage(reward, Color::white(), 0.0f, "gem");
        box->rewardImage->preserveAspect = true;
        box->rewardImage->raycastTarget = false;
        // Scaled to nothing, as is the amount below, so the prize stays hidden until the opening
        // pose scales it up.
        reward->transform().SetLocalScale(Vector3::zero());
        GameObject* amount = Element("rewardText", &root->transform(), {0.42f, 0}, {1, 1}, {0, 0}, {-6, -18});
        box->rewardText = amount->AddComponent<TextLabel>();
        box->rewardText->fontSize = 64.0f;
        box->rewardText->shadowColor = Color(0, 0, 0, 0.45f);
        amount->transform().SetLocalScale(Vector3::zero());

        GameObject* lid = Element("lid", &root->transform(), {0, 0.55f}, {1, 1});
        Image* lidImage = AddImage(lid, kLid, 28.0f);
        lidImage->raycastTarget = false;
        GameObject* lock = Element("lock", &lid->transform(), {0.5f, 0}, {0.5f, 0}, {72, 72});
        Image* lockImage = AddImage(lock, kGold, 0.0f, "lock");
        lockImage->preserveAspect = true;
        lockImage->raycastTarget = false;

        auto* animator = root->AddComponent<Animator>();
        // Has no pose function, so in this state the box keeps the look it was built with.
        animator->AddState({"Closed", AnimationClip{"Closed", 1.0f, false, {}, {}}, 1.0f, {}});
        // Over 0.6 s: the lid lifts 150 and fades, the chest warms to its open colour, and the reward pops
        // out from the middle on.
        auto* lidRect = lid->GetComponent<RectTransform>();
        Image* background = box->background;
        Transform* rewardTransform = &reward->transform();
        Transform* amountTransform = &amount->transform();
        AnimationClip open{"Loot Box Open", 0.6f, false, {}, {}};
        // The clip passes progress from 0 to 1. The captured pointers all belong to this box's own
        // tree, which also holds the animator that calls the pose.
        open.pose = [lidRect, lidImage, lockImage, background, rewardTransform, amountTransform](float t, float) {
            const float lift = EaseEvaluate(Ease::OutQuad, t);
            lidRect->anchoredPosition = {0.0f, 150.0f * lift};
            lidImage->color.a = 1.0f - t;
            lockImage->color.a = 1.0f - t;
            background->color = Color::Lerp(kChestClosed, kChestOpen, t);
            // Zero for the first 0.35 of the clip, which is 0.21 s; the remaining 0.65 is
            // stretched back to 0 to 1. At t = 0.675 the ease gets 0.325 / 0.65 = 0.5. OutBack
            // overshoots full size before it settles at 1.
            const float pop = t < 0.35f ? 0.0f : EaseEvaluate(Ease::OutBack, (t - 0.35f) / 0.65f);
            rewardTransform->SetLocalScale(Vector3(pop, pop, 1.0f));
            amountTransform->SetLocalScale(Vector3(pop, pop, 1.0f));
        };
        // The clip is moved from, so its pose has to be set before this.
        animator->AddState({"Loot Box Open", std::move(open), 1.0f, {}});
        return root;
    };
}

ChestRoomController* MetaScreens::BuildChestRoom(UiScreen& room, const ChestRewards& rewards) {
    GameObject* content = room.RequireObject("Content");
    if (content == nullptr) return nullptr;
    auto* chest = content->AddComponent<ChestRoomController>();
    using Reward = ChestRoomController::MultiDimensionalRewards;
    // Each gem amount becomes one box, in the order given. The whole reward list must be complete
    // before the container loop below, which takes its length.
    for (const int gems : rewards.gems) {
        Reward r;
        r.rewardType = ChestRoomController::RewardEnum::Money;
        r.icon = r.confetiIcon = "gem";
        r.rewardAmount = gems;
        chest->LootboxRewards.push_back(r);
    }
    // Each candidate shows the shop's own picture of the skin.
    for (const int skin : rewards.bestRewardSkins) chest->BestRewards.push_back({skin, ProductIcons::NameOf(LocalProductType::Skin, skin)});
    // The best-reward slot; set-up fills it with the skin it chooses.
    Reward best;
    best.rewardType = ChestRoomController::RewardEnum::BestReward;
    best.icon = best.confetiIcon = "badge";
    // The guard is needed because front() on an empty list is undefined; 0 is used when there are
    // no candidates.
    best.rewardAmount = chest->BestRewards.empty() ? 0 : chest->BestRewards.front().id;
    chest->LootboxRewards.push_back(best);
    chest->allSkinsOwnedGems = rewards.allSkinsOwnedGems;
    chest->keyCount = rewards.keyCount;
    chest->lootboxTemplate = LootboxTemplate();

    // Widget names count from 1 and rewards from 0. Eight gem amounts plus the best reward make
    // nine boxes, lootbox1 to lootbox9, and the button of lootbox9 selects index 8.
    for (int i = 0; i < static_cast<int>(chest->LootboxRewards.size()); ++i) {
        const std::string name = "lootbox" + std::to_string(i + 1);
        GameObject* container = room.RequireObject(name);
        // A missing container still takes a slot as null, so that later containers keep the same
        // index as their rewards.
        chest->lootboxContainers.push_back(container != nullptr ? &container->transform() : nullptr);
        // The index is captured by value; a reference to the loop variable would dangle once the
        // loop ends.
        if (auto* button = room.Require<Button>(name)) button->AddListener([chest, i] { chest->LootboxSelected(i); });
    }
    chest->keyObject = room.RequireObject("keyObject");
    if (chest->keyObject != nullptr) {
        chest->keyObject->AddComponent<Animator>()->AddParameter("KeyUsed", Animator::ParamType::Bool);
        chest->keyObject->AddComponent<KeysManager>();
    }
    chest->keyCountText = room.Require<TextLabel>("keyCountText");
    chest->noMoreKeyLabel = room.RequireObject("noMoreKeyLabel");
    // Must be set before the preview below, which shares this same image as its own icon.
    chest->bestRewardIcon = room.Require<Image>("bestRewardIcon");
    if (GameObject* preview = room.RequireObject("bestRewardFrame")) {
        auto* item = preview->AddComponent<PopupRewardItem>();
        item->rewardIcon = chest->bestRewardIcon;
        item->rewardAmount = room.Require<TextLabel>("bestRewardCaption");
    }
    // Captures no pointer to the room, since the reward finds the current one through ins().
    if (auto* more = room.Require<Button>("moreKeysButton")) more->AddListener([] { RewardedVideoMoreKeys(); });
    return chest;
}
