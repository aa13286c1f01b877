#pragma once
#include "LocalProductType.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <array>
#include <string>
#include <vector>

class CustomizationManager;
class Image;
class TextLabel;

// The customization shop: a grid of the chosen category's products in three stacks (Basic, Rare, Epic),
// one stack shown at a time. It keeps the owned, discovered and selected state of every product in the
// saved progress store and hands each selection to the customization manager. A product not owned is
// bought with gems through a pop-up, while the shop's runner already wears it.
//
// A product's id is its place when the category's stacks are laid end to end: stack 1 continues after
// stack 0's last product. Id 0 is the category's default and can always be selected.
class CostumizsationsShop final : public Behaviour {
public:
    struct Product {
        std::string icon;                   // UI atlas sprite name
        Vector2 iconSize{200.0f, 200.0f};  // canvas units on its button
        int price = -1;                     // gems; −1 is not for sale
        GameObject* productButton = nullptr;  // the grid button showing it, set when its category is built
    };
    struct ProductsStack {
        ProductLevel productsLevel = ProductLevel::Basic;
        std::vector<Product> products;  // at most six are shown
    };
    struct ProductsCatalog {
        LocalProductType type = LocalProductType::Skin;
        std::vector<ProductsStack> productsStacks;  // Basic, Rare, Epic
    };
    struct Reward {
        LocalProductType rewardType = LocalProductType::Skin;
        int rewardID = 0;
        std::string rewardIcon;
    };

    // Key prefixes, in LocalProductType order.
    static constexpr std::array<const char*, kProductTypeCount> PRODUCT_PREFIX = {"SKIN_", "HAT_", "GLAS_"};
    static constexpr int kButtonCount = kProductLevelCount * kProductsPerStack;
    static constexpr float kPopupOpenY = -141.0f;
    static constexpr float kPopupClosedY = -489.0f;
    static constexpr float kPopupTime = 0.7f;
    static constexpr float kTabOutX = 44.4f;  // the shown category's tab
    static constexpr float kTabInX = 67.0f;
    static constexpr const char* kNotEnoughGems = "钻石不足！";
    static constexpr int kTipTweenId = 7101;  // the message's hide timer

    // Scene settings.
    std::vector<ProductsCatalog> products;  // indexed by LocalProductType
    // The 18 grid buttons, three rows of six: button k shows stack k / 6, position k mod 6. Children: the
    // icon (0), the price label (1), the marker (2); button 0 instead has the default skin's picture (0)
    // and the no-item picture (1).
    std::vector<GameObject*> productsButtons;
    std::vector<GameObject*> productsLevelsButtons;  // the three level tabs (an Image each)
    std::vector<GameObject*> objectLevelsRoot;       // the three rows; only the current one is shown
    GameObject* selectedPlaceholder = nullptr;
    std::vector<GameObject*> changeProductTypeButton;  // category tabs
    // Their icons; the hat tab's has a no-hat child (0) and an icon child (1).
    std::vector<GameObject*> changeProductTypeButtonIcons;
    GameObject* popupRoot = nullptr;
    Image* popupIcon = nullptr;
    TextLabel* popUpPriceText = nullptr;
    GameObject* interactionBlocker = nullptr;
    CustomizationManager* _customizationManager = nullptr;
    std::vector<Reward> rewards;  // what the race challenge offers, in order
    Reward defaultReward;         // given when every reward is owned
    // Where the short messages appear. It stands in for the tips panel of the game's services; the last
    // message is kept in lastTip.
    TextLabel* tipsText = nullptr;
    std::string lastTip;

    // State.
    int currentProductsType = 0;
    int currentProductLevel = 0;
    int currentSelectedItem = 0;
    bool skipAnimation = false;
    std::string currentProductPrefId;  // the owned key of the product in the pop-up
    int currentProductPrice = 0;
    int currentProductId = 0;
    bool bought = false;

    // Shows category t: builds its grid from the store, marks the selected product and shows its stack.
    void SetShopProductType(int category);
    void SelectProductsLevel(int level);
    // A grid button's click: selects an owned product (or id 0); offers one for sale through the pop-up.
    void SelectItem(int id);
    void BuyItem();
    void CanclePurchesing();
    void UpdateShopUI();  // rebuilds the shown category without animation
    void SelectCharacterSkin(int skinId);
    void SelectCharacterHat(int hatId, int previousHatId);  // the previous hat is hidden, not thrown
    void GetSelectedProduct(bool shouldChangeProductLevel);
    // The product with that id in that category; the first product of the first category for an id the
    // catalogue lacks.
    const Product& GetProductWithId(int category, int id) const;
    const Product& GetProductWithId(int id) const { return GetProductWithId(currentProductsType, id); }
    // The race challenge's next reward: the first of `rewards` not owned, else defaultReward.
    Reward GetCurrentReward() const;
    // Marks a product owned and, with equip, selected. Neither the runner nor the grid changes.
    void UnlockItem(LocalProductType type, int id, bool equip);
    // Every skin and hat with an id below 18 owned and discovered (not the sunglasses); shows the skins.
    void UnlockAll();

    bool IsPopupOpen() const { return _popupOpen; }
    static std::string OwnedKey(int category, int id);
    static std::string DiscoveredKey(int category, int id);
    static std::string SelectedKey(int category);
    static bool IsDiscoverable(int category, int id);

protected:
    void Start() override;  // UnlockAll in the edition's test package

private:
    struct ButtonAt {
        GameObject* button = nullptr;
        int stack = 0;
    };
    ButtonAt FindButton(int id) const;
    void SetButtonStatus(GameObject& button, int id);
    void UpdateCategoryIcons();
    void OpenPopup(int id);
    void ClosePopup();
    void ShowTip(const std::string& text);
    int ProductCount(int category) const;

    bool _popupOpen = false;
};
