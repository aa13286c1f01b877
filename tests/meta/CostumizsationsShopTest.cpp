/*
 * Exercises the costume shop against a real save store: buying, trying on, wearing, discovering
 * and unlocking skins, hats and glasses. A test seeds gems and ownership keys, opens a category so
 * the buttons reflect them, then calls SelectItem. That call either wears an owned product at once
 * or opens a pop-up, which BuyItem or CanclePurchesing ends. Results are read back from the store,
 * from the buttons and from what the runner wears, since a try-on changes the look without
 * changing the save.
 */
#include "ShopFixture.h"

namespace {
// Category numbers as the shop uses them, both to index its products and to build the save keys.
constexpr int kSkin = 0, kHat = 1, kGlasses = 2;

class CostumizsationsShopTest : public ShopTest {
protected:
    // Save keys have to be written before this call, because the buttons show the state found when
    // the category opens. The frame lets the switch settle before anything is read.
    void Open(int category) {
        shop->SetShopProductType(category);
        Frames(1);
    }
    // Reads the look from the runner's material rather than from the store, so a try-on can be
    // told apart from a saved selection.
    Color Worn() const { return manager->characterMaterial->color(); }
};
}  // namespace

// The expected keys are spelled out as literals because existing saves depend on them: a changed
// prefix or suffix would make owned products look unowned. A bare key means owned, the _D suffix
// means discovered.
TEST_F(CostumizsationsShopTest, SavedKeysAreSpelledAsTheStoreHoldsThem) {
    struct Case {
        std::string key, expected;
    } cases[] = {
        {CostumizsationsShop::OwnedKey(kSkin, 7), "SKIN_7"},
        {CostumizsationsShop::DiscoveredKey(kSkin, 7), "SKIN_7_D"},
        {CostumizsationsShop::SelectedKey(kSkin), "SELECTED_SKIN"},
        {CostumizsationsShop::OwnedKey(kHat, 12), "HAT_12"},
        {CostumizsationsShop::DiscoveredKey(kHat, 6), "HAT_6_D"},
        {CostumizsationsShop::SelectedKey(kHat), "SELECTED_HAT"},
        {CostumizsationsShop::OwnedKey(kGlasses, 3), "GLAS_3"},
        {CostumizsationsShop::DiscoveredKey(kGlasses, 11), "GLAS_11_D"},
        {CostumizsationsShop::SelectedKey(kGlasses), "SELECTED_GLAS"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(CostumizsationsShopTest, BuyingSpendsTheGemsOnlyWhenThereAreEnough) {
    // For skin 3 at 300 gems, 1000 leaves 700, 300 leaves 0, and 299 opens no pop-up and spends
    // nothing.
    struct Case {
        int category, id, gems;
        bool opens;
    } cases[] = {
        {kSkin, 3, 1000, true},    // 300 gems
        {kSkin, 3, 300, true},     // exactly enough
        {kSkin, 3, 299, false},
        {kHat, 14, 5000, true},    // 1400 gems
        {kHat, 14, 0, false},
        {kGlasses, 2, 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + " id " + std::to_string(c.id) + " gems " + std::to_string(c.gems));
        // All cases share one shop, so the store and the last tip are cleared here; a tip left by
        // an earlier refusal would otherwise satisfy the check for a later one.
        store.DeleteAll();
        store.SetInt(SaveKeys::GEMS, c.gems);
        shop->lastTip.clear();
        Open(c.category);
        const int price = shop->GetProductWithId(c.id).price;
        shop->SelectItem(c.id);
        EXPECT_EQ(shop->IsPopupOpen(), c.opens);
        EXPECT_EQ(shop->interactionBlocker->activeSelf(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(shop->lastTip, "钻石不足！");
            EXPECT_EQ(store.GetInt(SaveKeys::GEMS, 0), c.gems) << "nothing spent";
            EXPECT_EQ(store.GetInt(CostumizsationsShop::OwnedKey(c.category, c.id), 0), 0);
            continue;
        }
        // Gives the pop-up time to finish its slide before its position is compared.
        Seconds(0.8f);
        EXPECT_NEAR(PopupY(), CostumizsationsShop::kPopupOpenY, 0.5f);
        shop->BuyItem();
        shop->BuyItem();  // a second tap before the pop-up has gone
        // Were the second tap to count, skin 3 bought with 1000 gems would leave 400 instead of
        // 700.
        EXPECT_EQ(store.GetInt(SaveKeys::GEMS, 0), c.gems - price) << "spent once";
        EXPECT_EQ(store.GetInt(CostumizsationsShop::OwnedKey(c.category, c.id), 0), 1);
        EXPECT_EQ(store.GetInt(CostumizsationsShop::SelectedKey(c.category), 0), c.id);
        EXPECT_FALSE(ButtonChild(c.id, 1)->activeSelf()) << "an owned product shows no price";
        Seconds(0.8f);
        EXPECT_NEAR(PopupY(), CostumizsationsShop::kPopupClosedY, 0.5f);
        EXPECT_FALSE(shop->interactionBlocker->activeSelf());
        // Must be down again once the pop-up has gone, as the next case buys from the same shop.
        EXPECT_FALSE(shop->bought);
    }
}

TEST_F(CostumizsationsShopTest, BuyingAfterTheGemsRanOutLeavesThePopupOpenAndStoresNothing) {
    store.SetInt(SaveKeys::GEMS, 500);
    Open(kSkin);
    shop->SelectItem(4);
    store.SetInt(SaveKeys::GEMS, 100);  // spent elsewhere while the pop-up was up
    // The balance is checked again at the moment of purchase; having been enough when the pop-up
    // opened does not count.
    shop->BuyItem();
    EXPECT_TRUE(shop->IsPopupOpen());
    EXPECT_EQ(store.GetInt("SKIN_4", 0), 0);
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS, 0), 100);
}

TEST_F(CostumizsationsShopTest, ThePopupsTryOnIsTakenBackOnCancel) {
    store.SetInt(SaveKeys::GEMS, 10000);
    store.SetInt("SKIN_1", 1);
    store.SetInt(SaveKeys::SELECTED_SKIN, 1);
    Open(kSkin);
    // Dresses the runner explicitly, so that cancelling has a known look to return to.
    manager->SetCharacterSkin(1);
    shop->SelectItem(4);
    EXPECT_EQ(Worn(), SkinColor(4)) << "the runner wears the skin on offer";
    shop->CanclePurchesing();
    EXPECT_EQ(Worn(), SkinColor(1));
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN, 0), 1);

    store.SetInt("HAT_2", 1);
    store.SetInt(SaveKeys::SELECTED_HAT, 2);
    Open(kHat);
    manager->SetCharacterHat(2, 0, false);
    shop->SelectItem(3);
    // A hat is shown or hidden, not recoloured like a skin, so both the new and the old one need
    // checking in each direction.
    EXPECT_TRUE(HatShown(3));
    EXPECT_FALSE(HatShown(2)) << "the worn hat comes off for the try-on";
    shop->CanclePurchesing();
    EXPECT_TRUE(HatShown(2));
    EXPECT_FALSE(HatShown(3));
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS, 0), 10000);
    Seconds(0.8f);
    EXPECT_FALSE(shop->interactionBlocker->activeSelf());
}

TEST_F(CostumizsationsShopTest, AnOwnedProductIsWornAtOnceAndTheSelectedOneIgnoresClicks) {
    store.SetInt(SaveKeys::GEMS, 50);
    store.SetInt("SKIN_2", 1);
    Open(kSkin);
    shop->SelectItem(2);
    EXPECT_FALSE(shop->IsPopupOpen());
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN, 0), 2);
    EXPECT_EQ(Worn(), SkinColor(2));
    EXPECT_EQ(shop->selectedPlaceholder->transform().parent(), &shop->productsButtons[2]->transform());

    // Black serves as a marker: any dressing of the runner would overwrite it.
    manager->characterMaterial->SetColor(Color::black());
    shop->SelectItem(2);
    EXPECT_EQ(Worn(), Color::black()) << "the selected product again: not even a re-dress";

    shop->SelectItem(0);  // id 0 is never bought, yet always selectable
    // The fallback of 1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN, 1), 0);
    EXPECT_EQ(Worn(), SkinColor(0));
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS, 0), 50);
}

TEST_F(CostumizsationsShopTest, DiscoverableProductsNeverShowAPriceNorSell) {
    // With this many gems, a refusal to sell cannot be put down to the price.
    store.SetInt(SaveKeys::GEMS, 1000000);
    Open(kSkin);  // skin 11 is for sale: its button's label holds a price
    ASSERT_NE(PriceLabel(11).find("1100"), std::string::npos);

    // An undiscovered product shows the price slot with a lock in it, a discovered one shows the
    // marker instead, and an owned one shows neither.
    struct Case {
        int category, id;
        bool discovered, owned;
        bool priceShown, markerShown;
    } cases[] = {
        {kHat, 11, false, false, true, false},   // on the button that showed skin 11's price
        {kHat, 6, true, false, false, true},
        {kHat, 8, true, true, false, false},
        {kSkin, 5, false, false, true, false},
        {kSkin, 10, true, false, false, true},
        {kGlasses, 7, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + " id " + std::to_string(c.id));
        store.SetInt(CostumizsationsShop::DiscoveredKey(c.category, c.id), c.discovered ? 1 : 0);
        store.SetInt(CostumizsationsShop::OwnedKey(c.category, c.id), c.owned ? 1 : 0);
        Open(c.category);
        EXPECT_EQ(ButtonChild(c.id, 1)->activeSelf(), c.priceShown);
        EXPECT_EQ(ButtonChild(c.id, 2)->activeSelf(), c.markerShown);
        // The label may open with a markup tag that has digits of its own, so the search starts
        // after the first '>'. If there is none, npos + 1 wraps to 0 and the whole label is
        // searched.
        EXPECT_EQ(PriceLabel(c.id).find_first_of("0123456789", PriceLabel(c.id).find('>') + 1), std::string::npos)
            << "no digits beside the lock: " << PriceLabel(c.id);
        // An owned product would be worn, not offered, so the selling check does not apply.
        if (c.owned) continue;
        shop->SelectItem(c.id);
        EXPECT_FALSE(shop->IsPopupOpen());
    }
}

TEST_F(CostumizsationsShopTest, IdsRunOnFromOneStackToTheNext) {
    // Stack 0 of the skins with four products: the next stack's first product is id 4, on button 6.
    auto& stacks = shop->products[kSkin].productsStacks;
    // Ids count products while each stack keeps six buttons, so the two drift apart after a short
    // stack: buttons 4 and 5 stay empty and hidden.
    stacks[0].products.resize(4);
    Open(kSkin);
    EXPECT_FALSE(shop->productsButtons[4]->activeSelf());
    EXPECT_FALSE(shop->productsButtons[5]->activeSelf());
    EXPECT_EQ(&shop->GetProductWithId(kSkin, 4), &stacks[1].products[0]);
    EXPECT_EQ(stacks[1].products[0].productButton, shop->productsButtons[6]);

    store.SetInt("SKIN_4", 1);
    // Goes through the real button to prove that its handler passes id 4 and not the button's
    // index 6. The product is owned, so the click wears it.
    shop->productsButtons[6]->GetComponent<Button>()->Click();
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN, 0), 4);

    // The selected product's stack is the one shown when the category opens.
    store.SetInt(SaveKeys::SELECTED_SKIN, 13);
    Open(kSkin);
    // Stack 0 now holds ids 0 to 3 and stack 1 ids 4 to 9, so id 13 is the fourth product of stack
    // 2, on button 2 * 6 + 3 = 15.
    EXPECT_EQ(shop->currentProductLevel, 2);
    EXPECT_TRUE(shop->objectLevelsRoot[2]->activeSelf());
    EXPECT_FALSE(shop->objectLevelsRoot[0]->activeSelf());
    EXPECT_EQ(shop->selectedPlaceholder->transform().parent(), &shop->productsButtons[15]->transform());

    // An id the catalogue lacks resolves to the first product.
    EXPECT_EQ(&shop->GetProductWithId(kHat, 99), &shop->products[0].productsStacks[0].products[0]);
}

TEST_F(CostumizsationsShopTest, RaceRewardsComeInOrderUntilAllAreOwned) {
    shop->rewards = {{LocalProductType::Hat, 13, ""}, {LocalProductType::Sunglasses, 6, ""}};
    shop->defaultReward = {LocalProductType::Skin, 0, "default"};
    CostumizsationsShop::Reward r = shop->GetCurrentReward();
    EXPECT_EQ(r.rewardType, LocalProductType::Hat);
    EXPECT_EQ(r.rewardID, 13);
    EXPECT_EQ(r.rewardIcon, "icon_1_13");

    // With false the product becomes owned but is not put on; the call with true further down also
    // selects it.
    shop->UnlockItem(LocalProductType::Hat, 13, false);
    EXPECT_EQ(store.GetInt("HAT_13", 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_HAT, 0), 0);
    // The current reward follows from ownership in the store: once hat 13 is owned, the next entry
    // comes up without any call to advance.
    EXPECT_EQ(shop->GetCurrentReward().rewardType, LocalProductType::Sunglasses);

    shop->UnlockItem(LocalProductType::Sunglasses, 6, true);
    EXPECT_EQ(store.GetInt("GLAS_6", 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_GLAS, 0), 6);
    EXPECT_EQ(shop->GetCurrentReward().rewardIcon, "default");
}

TEST_F(CostumizsationsShopTest, UnlockAllOwnsEverySkinAndHatButNoGlasses) {
    shop->UnlockAll();
    for (int id = 0; id < 18; ++id) {
        EXPECT_EQ(store.GetInt("SKIN_" + std::to_string(id), 0), 1);
        EXPECT_EQ(store.GetInt("HAT_" + std::to_string(id) + "_D", 0), 1);
        EXPECT_EQ(store.GetInt("GLAS_" + std::to_string(id), 0), 0);
    }
    EXPECT_EQ(shop->currentProductsType, kSkin);
    // No category was reopened here, so UnlockAll itself has to refresh the buttons; the last skin
    // stands for the rest.
    EXPECT_FALSE(ButtonChild(17, 1)->activeSelf());
}
