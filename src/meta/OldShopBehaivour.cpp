#include "OldShopBehaivour.h"
#include "ui/Haptics.h"
#include "CustomizationManager.h"
#include "ShopBehaivour.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/SaveKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UITweens.h"
#include "ui/UIManager.h"
#include <charconv>

namespace {
constexpr float kDanceRestartDelay = 2.0f;

void SetActive(GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
GameObject* ChildObject(GameObject* go, int index) {
    if (go == nullptr) return nullptr;
    Transform* child = go->transform().GetChild(index);
    return child != nullptr ? &child->gameObject() : nullptr;
}
void IconHome(GameObject* item) {
    if (GameObject* icon = ChildObject(item, 0)) {
        if (auto* rect = icon->GetComponent<RectTransform>()) rect->anchoredPosition = Vector2(0.0f, 0.0f);
    }
}
bool Owned(int id) { return PlayerPrefs::GetInt(SaveKeys::Skin(id), 0) == 1; }
bool Progression(int id) { return id >= 5 && id <= 10; }

// The price written on a button: the text up to the first '<' as a whole number.
bool ParsePrice(const std::string& text, int& price) {
    const std::string number = text.substr(0, text.find('<'));
    const char* end = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), end, price);
    return ec == std::errc() && ptr == end && !number.empty();
}

void TweenTab(GameObject* tab, float scale, const Color& color, float time) {
    if (tab == nullptr) return;
    Transform* t = &tab->transform();
    auto* image = tab->GetComponent<Image>();
    if (time <= 0.0f) {
        t->SetLocalScale(Vector3(scale, scale, scale));
        if (image != nullptr) image->color = color;
        return;
    }
    Tweens::To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, Vector3(scale, scale, scale), time)
        .SetTarget(t)
        .SetLink(tab->handle());
    if (image != nullptr) UITweens::Color(*image, color, time);
}
}  // namespace

GameObject* OldShopBehaivour::Item(int id) const {
    return id >= 0 && static_cast<size_t>(id) < items.size() ? items[static_cast<size_t>(id)] : nullptr;
}

void OldShopBehaivour::Start() { CheckForUnlockedItems(); }

void OldShopBehaivour::CheckForUnlockedItems() {
    for (int id = 1; id < static_cast<int>(items.size()); ++id) {
        GameObject* item = Item(id);
        if (item == nullptr) continue;
        if (Progression(id)) {
            const bool discovered = PlayerPrefs::GetInt(SaveKeys::SkinDiscovered(id), 0) == 1;
            item->SetActive(discovered);
            if (!discovered) continue;
            if (Owned(id)) {
                IconHome(item);
                SetActive(ChildObject(item, 1), false);
                SetActive(ChildObject(item, 2), false);
            } else {
                SetActive(ChildObject(item, 1), false);
                SetActive(ChildObject(item, 2), true);
            }
        } else if (Owned(id)) {
            IconHome(item);
            SetActive(ChildObject(item, 1), false);
        }
    }
}

void OldShopBehaivour::Wear(int id) {
    if (_customizationManager != nullptr) _customizationManager->SetCharacterSkin(id);
}

void OldShopBehaivour::MarkSelected(int id) {
    GameObject* item = Item(id);
    if (placeholder == nullptr || item == nullptr) return;
    placeholder->transform().SetParent(item->transform().parent(), true);
    if (auto* rect = placeholder->GetComponent<RectTransform>()) {
        if (auto* itemRect = item->GetComponent<RectTransform>()) rect->anchoredPosition = itemRect->anchoredPosition;
    }
}

void OldShopBehaivour::OpenShop() {
    selectedSkin = PlayerPrefs::GetInt(SaveKeys::SELECTED_SKIN, 0);
    Wear(selectedSkin);
    MarkSelected(selectedSkin);
    if (GameObject* item = Item(selectedSkin); item != nullptr && item->transform().parent() != nullptr) {
        skipAnimation = true;
        SetCategory(item->transform().parent()->GetSiblingIndex() - 1);
    }
    gameObject().SetActive(true);
    if (playerTransform != nullptr) {
        if (auto* body = playerTransform->gameObject().GetComponent<Rigidbody>()) body->isKinematic = true;
    }
    if (_globalUpdateManager != nullptr) _globalUpdateManager->SetEnabled(false);
    if (playerTransform != nullptr) {
        playerTransform->SetPositionAndRotation(ShopBehaivour::kShopPosition, Quaternion::Euler(ShopBehaivour::kShopEuler));
    }
    SetActive(shopEnviroment, true);
}

void OldShopBehaivour::CloseShop() {
    if (isPurchaseing) CanclePurchase();
    if (_globalUpdateManager != nullptr) _globalUpdateManager->SetEnabled(true);
    if (playerTransform != nullptr) {
        playerTransform->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
        playerTransform->SetLocalRotation(Quaternion::identity());
        if (auto* body = playerTransform->gameObject().GetComponent<Rigidbody>()) body->isKinematic = false;
    }
    SetActive(shopEnviroment, false);
    gameObject().SetActive(false);
}

void OldShopBehaivour::SetCategory(int category) {
    const float time = skipAnimation ? 0.0f : 0.1f;
    skipAnimation = false;
    const auto at = [](const std::vector<GameObject*>& list, int i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
    };
    TweenTab(at(categoriesButtons, currentCategory), 1.0f / 1.1f, Color::FromBytes(212, 212, 212, 255), time);
    SetActive(at(itemsCategories, currentCategory), false);
    currentCategory = category;
    TweenTab(at(categoriesButtons, category), 1.1f, Color::white(), time);
    SetActive(at(itemsCategories, category), true);
}

void OldShopBehaivour::SelectSkin(int id) {
    if (isPurchaseing || id == selectedSkin) return;
    GameObject* item = Item(id);
    if (id == 0 || Owned(id)) {
        Wear(id);
        MarkSelected(id);
        selectedSkin = id;
        PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, id);
        return;
    }
    if (Progression(id) || item == nullptr) return;
    GameObject* labelObject = ChildObject(item, 1);
    auto* label = labelObject != nullptr ? labelObject->GetComponent<TextLabel>() : nullptr;
    if (label == nullptr) return;
    if (priceText != nullptr) priceText->text = label->text;
    int price = 0;
    if (!ParsePrice(label->text, price)) return;
    const int gems = GameManager::agent != nullptr ? GameManager::agent->Gems() : 0;
    if (gems < price) {
        if (auto* rect = item->GetComponent<RectTransform>()) {
            Tweens::Shake([rect] { return Vector3(rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f); },
                          [rect](Vector3 v) { rect->anchoredPosition = Vector2(v.x, v.y); }, 0.2f, 2.4f, 35, true)
                .SetTarget(rect)
                .SetLink(item->handle());
        }
        Haptics::Impact(HapticType::Heavy);
        return;
    }
    isPurchaseing = true;
    priceTag = price;
    toBuyItem = id;
    previousSkinId = selectedSkin;
    Wear(id);
    if (auto* rect = popupRoot != nullptr ? popupRoot->GetComponent<RectTransform>() : nullptr) {
        UITweens::AnchorPosY(*rect, -141.0f, 0.7f).SetEase(Ease::OutBack);
    }
    if (popupIcon != nullptr) {
        GameObject* iconObject = ChildObject(item, 0);
        if (auto* icon = iconObject != nullptr ? iconObject->GetComponent<Image>() : nullptr) popupIcon->sprite = icon->sprite;
    }
}

void OldShopBehaivour::ConfirmPurchase() {
    if (bought || !isPurchaseing) return;
    if (GameManager::agent == nullptr || !GameManager::agent->SpendGems(priceTag)) return;
    bought = true;
    PlayerPrefs::SetInt(SaveKeys::Skin(toBuyItem), 1);
    selectedSkin = toBuyItem;
    MarkSelected(toBuyItem);
    IconHome(Item(toBuyItem));
    SetActive(ChildObject(Item(toBuyItem), 1), false);
    previousSkinId = toBuyItem;
    PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, toBuyItem);
    ClosePopup();
}

void OldShopBehaivour::CanclePurchase() {
    ClosePopup();
    // The try-on comes off: the skin worn before the pop-up is put back on.
    Wear(previousSkinId);
    selectedSkin = previousSkinId;
}

void OldShopBehaivour::ClosePopup() {
    isPurchaseing = false;
    Ref<OldShopBehaivour> self(this);
    auto* rect = popupRoot != nullptr ? popupRoot->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        bought = false;
        return;
    }
    UITweens::AnchorPosY(*rect, -489.0f, 0.7f).SetEase(Ease::OutBack).OnComplete([self] {
        if (self) self->bought = false;
    });
}

void OldShopBehaivour::DisplayCharacterOffer() {
    if (UIManager::agent != nullptr) UIManager::agent->SetScreen(ScreenType::CharacterOffer);
    SetActive(offerEnviroment, true);
    toBuyItem = ShopBehaivour::ChooseOffer(toUnlockItems, false);
    if (playerTransform != nullptr) {
        playerTransform->SetPositionAndRotation(ShopBehaivour::kShopPosition, Quaternion::Euler(ShopBehaivour::kShopEuler));
    }
    StringCharacter* runner = playerTransform != nullptr ? playerTransform->gameObject().GetComponent<StringCharacter>() : nullptr;
    if (runner != nullptr) runner->ReviveForOffer();
    Wear(toBuyItem);
    if (runner != nullptr) {
        for (const Ref<StringPart>& part : runner->stringParts) {
            if (part) part->DelayedRebuild(2);
        }
    }
    if (_globalUpdateManager != nullptr) _globalUpdateManager->SetEnabled(false);
}

void OldShopBehaivour::TryToUnlock() {
    PlayerPrefs::SetInt(SaveKeys::Skin(toBuyItem), 1);
    PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, toBuyItem);
    SetActive(noThanks, false);
    if (playerTransform != nullptr) {
        if (auto* runner = playerTransform->gameObject().GetComponent<StringCharacter>()) runner->Dance();
    }
    Tweens::DelayedCall(kDanceRestartDelay, [] {
        if (GameManager::agent != nullptr) GameManager::agent->Restart();
    });
}

void OldShopBehaivour::UnlockCharacterWithID(int id) { StartCoroutine(UnlockAfterFrames(id)); }

Routine OldShopBehaivour::UnlockAfterFrames(int id) {
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    PlayerPrefs::SetInt(SaveKeys::Skin(id), 1);
    PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, id);
    selectedSkin = id;
    Wear(id);
    if (GameObject* item = Item(id)) {
        IconHome(item);
        SetActive(ChildObject(item, 1), false);
        SetActive(ChildObject(item, 2), false);
        MarkSelected(id);
    }
}
