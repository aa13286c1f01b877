#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include <vector>

class CustomizationManager;
class GlobalUpdateManager;
class Image;
class TextLabel;

// The older single-category skin shop: one grid button per skin id on category pages, its own pop-up,
// and the same character offer as ShopBehaivour. Kept beside the shop for scenes that still carry it.
class OldShopBehaivour final : public Behaviour {
public:
    // Scene settings.
    GameObject* placeholder = nullptr;  // the selection marker
    // One button per skin id: the icon (child 0), the price label (child 1), the marker (child 2).
    std::vector<GameObject*> items;
    CustomizationManager* _customizationManager = nullptr;
    Transform* playerTransform = nullptr;
    GlobalUpdateManager* _globalUpdateManager = nullptr;
    GameObject* shopEnviroment = nullptr;
    GameObject* offerEnviroment = nullptr;
    GameObject* noThanks = nullptr;
    std::vector<int> toUnlockItems;
    GameObject* popupRoot = nullptr;
    Image* popupIcon = nullptr;
    TextLabel* priceText = nullptr;
    std::vector<GameObject*> itemsCategories;   // one page per category
    std::vector<GameObject*> categoriesButtons;  // one tab per category

    // State.
    int selectedSkin = 0;
    int priceTag = 0;
    int toBuyItem = 0;
    int previousSkinId = 0;
    int currentCategory = 0;
    bool isPurchaseing = false;
    bool skipAnimation = false;
    bool bought = false;

    void OpenShop();
    void CloseShop();
    void SelectSkin(int id);
    void SetCategory(int category);
    void ConfirmPurchase();
    void CanclePurchase();
    void CheckForUnlockedItems();
    void DisplayCharacterOffer();
    void TryToUnlock();
    void UnlockCharacterWithID(int id);

protected:
    void Start() override;  // CheckForUnlockedItems

private:
    GameObject* Item(int id) const;
    void Wear(int id);
    void MarkSelected(int id);
    void ClosePopup();
    Routine UnlockAfterFrames(int id);
};
