/*
 * Runs a shop that shows one category at a time on a shared set of buttons. Ownership, discovery
 * and the worn item live in PlayerPrefs, and an item's id is its position counted through all
 * stacks of its category, with 0 as the free default. SetShopProductType binds the buttons to
 * products, so it has to run before a tap can select anything. A tap goes to SelectItem, which
 * wears an owned item, refuses one that cannot be paid for, or opens the popup. The popup tries
 * the item on, and BuyItem or CanclePurchesing ends it through ClosePopup.
 */
#include "CostumizsationsShop.h"
#include "ui/Haptics.h"
#include "ui/SoundsManager.h"
#include "CustomizationManager.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UITweens.h"
#include <fmt/format.h>

namespace {
constexpr float kLevelTabTime = 0.1f;
constexpr float kLevelTabScale = 1.1f;
// An unbought product that only an offer or a reward can give shows a lock where a price would be.
constexpr const char* kLockedText = "<sprite=7>";

GameObject* ChildObject(GameObject* go, int index) {
    if (go == nullptr) return nullptr;
    Transform* child = go->transform().GetChild(index);
    return child != nullptr ? &child->gameObject() : nullptr;
}

void SetActive(GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

RectTransform* RectOf(GameObject* go) { return go != nullptr ? go->GetComponent<RectTransform>() : nullptr; }

std::string PriceText(int price) { return fmt::format("{0}<size=25><sprite=0>", price); }

// Moves a tab's anchored x, keeping its y.
void SetTabX(GameObject* tab, float x) {
    if (RectTransform* rect = RectOf(tab)) rect->anchoredPosition.x = x;
}

void PutIcon(GameObject* iconObject, const CostumizsationsShop::Product& product) {
    if (iconObject == nullptr) return;
    if (auto* image = iconObject->GetComponent<Image>()) image->sprite = product.icon;
    if (RectTransform* rect = RectOf(iconObject)) rect->sizeDelta = product.iconSize;
}

// A level tab grows or shrinks and takes its tint over `time` seconds (at once for 0).
void TweenTab(GameObject* tab, float scale, const Color& color, float time) {
    if (tab == nullptr) return;
    auto* image = tab->GetComponent<Image>();
    Transform* t = &tab->transform();
    if (time <= 0.0f) {
        // A tween still running from an earlier call would overwrite the values set below.
        Tweens::KillTarget(t);
        if (image != nullptr) Tweens::KillTarget(image);
        t->SetLocalScale(Vector3(scale, scale, scale));
        if (image != nullptr) image->color = color;
        return;
    }
    // The target lets a later instant call kill this tween through KillTarget(t), and the link
    // ties it to the tab, whose transform the lambdas hold as a raw pointer.
    Tweens::To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, Vector3(scale, scale, scale), time)
        .SetTarget(t)
        .SetLink(tab->handle());
    if (image != nullptr) UITweens::Color(*image, color, time);
}
}  // namespace

// The category indexes PRODUCT_PREFIX without a check, here and in the two methods below, so
// callers must pass a valid one.
std::string CostumizsationsShop::OwnedKey(int category, int id) {
    return SaveKeys::Owned(PRODUCT_PREFIX[static_cast<size_t>(category)], id);
}
std::string CostumizsationsShop::DiscoveredKey(int category, int id) {
    return SaveKeys::Discovered(PRODUCT_PREFIX[static_cast<size_t>(category)], id);
}
std::string CostumizsationsShop::SelectedKey(int category) { return SaveKeys::Selected(PRODUCT_PREFIX[static_cast<size_t>(category)]); }

// Tells which ids use a discovered flag besides the owned flag. Skins use 5 to 10 and every other
// category 6 to 11, so id 5 is discoverable as a skin but not as a hat.
bool CostumizsationsShop::IsDiscoverable(int category, int id) {
    if (category == static_cast<int>(LocalProductType::Skin)) return id >= 5 && id <= 10;
    return id >= 6 && id <= 11;
}

// A test package writes the unlocks into the save and draws the skin category; otherwise nothing
// is drawn here.
void CostumizsationsShop::Start() {
    if (Services::ServiceSdk().TestPackage()) UnlockAll();
}

int CostumizsationsShop::ProductCount(int category) const {
    if (category < 0 || static_cast<size_t>(category) >= products.size()) return 0;
    size_t n = 0;
    for (const ProductsStack& s : products[static_cast<size_t>(category)].productsStacks) n += s.products.size();
    return static_cast<int>(n);
}

void CostumizsationsShop::SetShopProductType(int category) {
    if (category < 0 || static_cast<size_t>(category) >= products.size()) return;
    // The old tab moves in before the new one moves out, so choosing the same category again still
    // leaves its tab out.
    if (static_cast<size_t>(currentProductsType) < changeProductTypeButton.size()) {
        SetTabX(changeProductTypeButton[static_cast<size_t>(currentProductsType)], kTabInX);
    }
    if (static_cast<size_t>(category) < changeProductTypeButton.size()) SetTabX(changeProductTypeButton[static_cast<size_t>(category)], kTabOutX);
    currentProductsType = category;

    ProductsCatalog& catalog = products[static_cast<size_t>(category)];
    int id = 1;
    for (int k = 0; k < static_cast<int>(productsButtons.size()) && k < kButtonCount; ++k) {
        GameObject* button = productsButtons[static_cast<size_t>(k)];
        if (button == nullptr) continue;
        const size_t stack = static_cast<size_t>(k / kProductsPerStack);
        const size_t position = static_cast<size_t>(k % kProductsPerStack);
        // Button 0 is the default item, id 0, which needs no price or owned state; it only
        // switches between its two children.
        if (k == 0) {
            if (!catalog.productsStacks.empty() && !catalog.productsStacks[0].products.empty()) {
                catalog.productsStacks[0].products[0].productButton = button;
            }
            SetActive(ChildObject(button, 0), category == static_cast<int>(LocalProductType::Skin));
            SetActive(ChildObject(button, 1), category != static_cast<int>(LocalProductType::Skin));
            if (auto* b = button->GetComponent<Button>()) {
                Ref<CostumizsationsShop> self(this);
                // The buttons are shared by the categories, so without this the listeners of the
                // previous category would fire as well.
                b->onClick.clear();
                b->AddListener([self] {
                    if (self) self->SelectItem(0);
                });
            }
            continue;
        }
        // A hidden button uses up no id, which keeps ids equal to positions counted through the
        // stacks. If a stack had 9 buttons and stack 0 held 7 products, buttons 7 and 8 would hide
        // and button 9 would get id 7.
        if (stack >= catalog.productsStacks.size() || catalog.productsStacks[stack].products.size() < position + 1) {
            button->SetActive(false);
            continue;
        }
        button->SetActive(true);
        Product& product = catalog.productsStacks[stack].products[position];
        product.productButton = button;
        PutIcon(ChildObject(button, 0), product);
        if (auto* b = button->GetComponent<Button>()) {
            Ref<CostumizsationsShop> self(this);
            b->onClick.clear();
            // The id is captured by value, because the loop changes it. The category is read from
            // currentProductsType when the tap comes.
            b->AddListener([self, id] {
                if (self) self->SelectItem(id);
            });
        }
        SetButtonStatus(*button, id);
        ++id;
    }
    // A redraw puts the level tabs in place at once; SelectProductsLevel clears the flag, so later
    // tab changes are animated.
    skipAnimation = true;
    GetSelectedProduct(true);
}

// Draws one button from the saved flags of the current category, so currentProductsType must be
// set first. A discoverable product looks owned only with both flags set; with discovery alone it
// shows the marker, and otherwise a lock.
void CostumizsationsShop::SetButtonStatus(GameObject& button, int id) {
    const bool owned = PlayerPrefs::GetInt(OwnedKey(currentProductsType, id), 0) == 1;
    GameObject* icon = ChildObject(&button, 0);
    GameObject* priceObject = ChildObject(&button, 1);
    GameObject* marker = ChildObject(&button, 2);
    auto* price = priceObject != nullptr ? priceObject->GetComponent<TextLabel>() : nullptr;
    RectTransform* iconRect = RectOf(icon);
    if (IsDiscoverable(currentProductsType, id)) {
        const bool discovered = PlayerPrefs::GetInt(DiscoveredKey(currentProductsType, id), 0) == 1;
        if (discovered && owned) {
            if (iconRect != nullptr) iconRect->anchoredPosition = Vector2(0.0f, 0.0f);
            SetActive(priceObject, false);
            SetActive(marker, false);
        } else if (discovered) {
            SetActive(priceObject, false);
            SetActive(marker, true);
        } else {
            // Never a price: the buttons are shared by the categories, so the label could still hold
            // another category's price.
            if (price != nullptr) price->text = kLockedText;
            SetActive(priceObject, true);
            SetActive(marker, false);
        }
        return;
    }
    SetActive(marker, false);
    if (owned) {
        if (iconRect != nullptr) iconRect->anchoredPosition = Vector2(0.0f, 0.0f);
        SetActive(priceObject, false);
        return;
    }
    if (iconRect != nullptr) iconRect->anchoredPosition = Vector2(iconRect->anchoredPosition.x, 10.0f);
    const int cost = GetProductWithId(id).price;
    if (price != nullptr) price->text = cost < 0 ? std::string(kLockedText) : PriceText(cost);
    SetActive(priceObject, true);
}

// Walks the stacks of the current category and returns the button with the number of its stack,
// which is also its level tab. With stacks of 9 products, id 10 is in stack 1. An unknown id falls
// back to the first product.
CostumizsationsShop::ButtonAt CostumizsationsShop::FindButton(int id) const {
    if (static_cast<size_t>(currentProductsType) < products.size()) {
        const ProductsCatalog& catalog = products[static_cast<size_t>(currentProductsType)];
        int position = 0;
        for (size_t s = 0; s < catalog.productsStacks.size(); ++s) {
            for (const Product& p : catalog.productsStacks[s].products) {
                if (position == id) return {p.productButton, static_cast<int>(s)};
                ++position;
            }
        }
        if (!catalog.productsStacks.empty() && !catalog.productsStacks[0].products.empty()) {
            return {catalog.productsStacks[0].products[0].productButton, 0};
        }
    }
    return {productsButtons.empty() ? nullptr : productsButtons[0], 0};
}

// Returns a reference into products, valid only while those lists are not changed. An unknown id
// or category gives the first product of category 0, whatever category was asked for, or an empty
// static product if there is none.
const CostumizsationsShop::Product& CostumizsationsShop::GetProductWithId(int category, int id) const {
    static const Product kNone;
    if (category >= 0 && static_cast<size_t>(category) < products.size()) {
        int position = 0;
        for (const ProductsStack& s : products[static_cast<size_t>(category)].productsStacks) {
            for (const Product& p : s.products) {
                if (position == id) return p;
                ++position;
            }
        }
    }
    if (!products.empty() && !products[0].productsStacks.empty() && !products[0].productsStacks[0].products.empty()) {
        return products[0].productsStacks[0].products[0];
    }
    return kNone;
}

// Brings the display in line with the saved choice: the placeholder moves onto the worn item's
// button and currentSelectedItem is reloaded. A category with nothing saved reads as 0, the
// default.
void CostumizsationsShop::GetSelectedProduct(bool shouldChangeProductLevel) {
    const int id = PlayerPrefs::GetInt(SelectedKey(currentProductsType), 0);
    const ButtonAt at = FindButton(id);
    if (selectedPlaceholder != nullptr && at.button != nullptr) {
        selectedPlaceholder->transform().SetParent(&at.button->transform(), true);
        selectedPlaceholder->SetActive(true);
    }
    UpdateCategoryIcons();
    currentSelectedItem = id;
    if (shouldChangeProductLevel) SelectProductsLevel(at.stack);
}

void CostumizsationsShop::UpdateCategoryIcons() {
    const auto icon = [this](size_t i) { return i < changeProductTypeButtonIcons.size() ? changeProductTypeButtonIcons[i] : nullptr; };
    if (GameObject* skinIcon = icon(0)) {
        if (auto* image = skinIcon->GetComponent<Image>()) {
            image->sprite = GetProductWithId(0, PlayerPrefs::GetInt(SelectedKey(0), 0)).icon;
        }
    }
    // The hat tab (and the glasses tab, laid out the same way) shows the worn item, or its none picture.
    for (int category : {1, 2}) {
        GameObject* tab = icon(static_cast<size_t>(category));
        if (tab == nullptr) continue;
        const int selected = PlayerPrefs::GetInt(SelectedKey(category), 0);
        SetActive(ChildObject(tab, 0), selected == 0);
        SetActive(ChildObject(tab, 1), selected != 0);
        if (selected != 0) PutIcon(ChildObject(tab, 1), GetProductWithId(category, selected));
    }
}

void CostumizsationsShop::SelectProductsLevel(int level) {
    const float time = skipAnimation ? 0.0f : kLevelTabTime;
    skipAnimation = false;
    const auto at = [](const std::vector<GameObject*>& list, int i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
    };
    // The level left behind shrinks to 1 / 1.1, about 0.91. Its root is switched off before the
    // new one is switched on, since the other order would hide the level when the current one is
    // chosen again.
    TweenTab(at(productsLevelsButtons, currentProductLevel), 1.0f / kLevelTabScale, Color::FromBytes(212, 212, 212, 255), time);
    SetActive(at(objectLevelsRoot, currentProductLevel), false);
    currentProductLevel = level;
    TweenTab(at(productsLevelsButtons, level), kLevelTabScale, Color::white(), time);
    SetActive(at(objectLevelsRoot, level), true);
}

void CostumizsationsShop::SelectItem(int id) {
    if (id == currentSelectedItem) return;
    const int category = currentProductsType;
    // Id 0 needs no owned flag, so the default can be chosen at any time.
    if (id != 0 && PlayerPrefs::GetInt(OwnedKey(category, id), 0) != 1) {
        const Product& product = GetProductWithId(id);
        // Must come before the gem check: a balance of 0 is not below -1, so the popup would
        // otherwise offer the product at a price of -1.
        if (product.price == -1) return;
        const int gems = GameManager::agent != nullptr ? GameManager::agent->Gems() : 0;
        if (gems < product.price) {
            if (RectTransform* rect = RectOf(FindButton(id).button)) {
                Tweens::Shake([rect] { return Vector3(rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f); },
                              [rect](Vector3 v) { rect->anchoredPosition = Vector2(v.x, v.y); }, 0.2f, 2.4f, 35, true)
                    .SetTarget(rect)
                    .SetLink(rect->gameObject().handle());
            }
            Haptics::Impact(HapticType::Heavy);
            ShowTip(kNotEnoughGems);
            return;
        }
        currentProductId = id;
        OpenPopup(id);
        return;
    }
    PlayerPrefs::SetInt(SelectedKey(category), id);
    SoundsManager::PlayIfAny("skin_select");
    // Read before the overwrite, because the hat call also needs the hat being replaced.
    const int previous = currentSelectedItem;
    currentSelectedItem = id;
    if (category == static_cast<int>(LocalProductType::Skin)) {
        SelectCharacterSkin(id);
    } else if (category == static_cast<int>(LocalProductType::Hat)) {
        SelectCharacterHat(id, previous);
    } else if (_customizationManager != nullptr) {
        _customizationManager->SetCharacterGlasses(id);
    }
    GetSelectedProduct(false);
}

void CostumizsationsShop::OpenPopup(int id) {
    const Product& product = GetProductWithId(id);
    SetActive(interactionBlocker, true);
    currentProductPrefId = OwnedKey(currentProductsType, id);
    currentProductPrice = product.price;
    _popupOpen = true;
    if (RectTransform* rect = RectOf(popupRoot)) {
        Tweens::KillTarget(rect);
        UITweens::AnchorPosY(*rect, kPopupOpenY, kPopupTime).SetEase(Ease::OutBack);
    }
    if (popupIcon != nullptr) popupIcon->sprite = product.icon;
    if (popUpPriceText != nullptr) popUpPriceText->text = PriceText(product.price);
    // The runner tries the product on while the player decides.
    if (currentProductsType == static_cast<int>(LocalProductType::Hat)) {
        SelectCharacterHat(id, currentSelectedItem);
    } else if (currentProductsType == static_cast<int>(LocalProductType::Skin)) {
        SelectCharacterSkin(id);
    } else if (_customizationManager != nullptr) {
        _customizationManager->SetCharacterGlasses(id);
    }
}

void CostumizsationsShop::BuyItem() {
    if (bought || !_popupOpen) return;
    // Spending comes first, so a refused payment leaves nothing changed and the popup open.
    if (GameManager::agent == nullptr || !GameManager::agent->SpendGems(currentProductPrice)) return;
    bought = true;
    SoundsManager::PlayIfAny("skin_buy");
    // The owned flag must be saved before the calls below: SetButtonStatus reads it, and
    // SelectItem would open the popup again without it.
    PlayerPrefs::SetInt(currentProductPrefId, 1);
    if (GameObject* button = FindButton(currentProductId).button) SetButtonStatus(*button, currentProductId);
    SelectItem(currentProductId);
    ClosePopup();
}

// Undoes the try-on by wearing currentSelectedItem again. For hats the arguments swap: after
// trying 7 over 2 the call is (2, 7).
void CostumizsationsShop::CanclePurchesing() {
    if (!_popupOpen) return;
    if (currentProductsType == static_cast<int>(LocalProductType::Hat)) {
        SelectCharacterHat(currentSelectedItem, currentProductId);
    } else if (currentProductsType == static_cast<int>(LocalProductType::Skin)) {
        SelectCharacterSkin(currentSelectedItem);
    } else if (_customizationManager != nullptr) {
        _customizationManager->SetCharacterGlasses(currentSelectedItem);
    }
    ClosePopup();
}

void CostumizsationsShop::ClosePopup() {
    // Cleared at once, so BuyItem and CanclePurchesing ignore taps during the slide. The blocker
    // and bought are released only when the slide has ended, or immediately if there is no popup
    // to move.
    _popupOpen = false;
    Ref<CostumizsationsShop> self(this);
    const auto closed = [self] {
        if (!self) return;
        SetActive(self->interactionBlocker, false);
        self->bought = false;
    };
    RectTransform* rect = RectOf(popupRoot);
    if (rect == nullptr) {
        closed();
        return;
    }
    Tweens::KillTarget(rect);
    UITweens::AnchorPosY(*rect, kPopupClosedY, kPopupTime).SetEase(Ease::OutBack).OnComplete(closed);
}

void CostumizsationsShop::ShowTip(const std::string& text) {
    // The services' tips panel (TipsPanel::DisPlay) takes this message once it is in the scene.
    lastTip = text;
    if (tipsText == nullptr) return;
    tipsText->text = text;
    tipsText->gameObject().SetActive(true);
    Ref<TextLabel> label(tipsText);
    // Stops the timer of the previous tip. With tips at 0 s and 1 s, that timer would hide the
    // second at 1.5 s; killing it keeps the second up until 2.5 s.
    Tweens::Kill(kTipTweenId);
    Tweens::DelayedCall(1.5f, [label] {
        if (label) label->gameObject().SetActive(false);
    }).SetId(kTipTweenId);
}

void CostumizsationsShop::UpdateShopUI() {
    const int category = currentProductsType;
    currentProductsType = category;
    SetShopProductType(category);
}

void CostumizsationsShop::SelectCharacterSkin(int skinId) {
    if (_customizationManager != nullptr) _customizationManager->SetCharacterSkin(skinId);
}

void CostumizsationsShop::SelectCharacterHat(int hatId, int previousHatId) {
    if (_customizationManager != nullptr) _customizationManager->SetCharacterHat(hatId, previousHatId, false);
}

// Returns the first reward in list order that is not owned, with its icon looked up from the
// products, or defaultReward when all are owned. It grants nothing.
CostumizsationsShop::Reward CostumizsationsShop::GetCurrentReward() const {
    for (const Reward& r : rewards) {
        const int type = static_cast<int>(r.rewardType);
        if (PlayerPrefs::GetInt(OwnedKey(type, r.rewardID), 0) == 0) {
            return {r.rewardType, r.rewardID, GetProductWithId(type, r.rewardID).icon};
        }
    }
    return defaultReward;
}

// Changes only the save; buttons and model are not refreshed here.
void CostumizsationsShop::UnlockItem(LocalProductType type, int id, bool equip) {
    const int category = static_cast<int>(type);
    PlayerPrefs::SetInt(OwnedKey(category, id), 1);
    if (equip) PlayerPrefs::SetInt(SelectedKey(category), id);
}

// Covers skin and hat ids up to kButtonCount - 1. The discovered flags are needed too, or
// discoverable products would still show a lock. Redrawing comes last because the buttons are
// drawn from these flags.
void CostumizsationsShop::UnlockAll() {
    for (int id = 0; id < kButtonCount; ++id) {
        PlayerPrefs::SetInt(SaveKeys::Skin(id), 1);
        PlayerPrefs::SetInt(SaveKeys::Hat(id), 1);
        PlayerPrefs::SetInt(SaveKeys::SkinDiscovered(id), 1);
        PlayerPrefs::SetInt(SaveKeys::HatDiscovered(id), 1);
    }
    SetShopProductType(0);
}
