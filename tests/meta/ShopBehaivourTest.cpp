/*
 * Checks which skin is offered next, how the shop takes over the runner and gives it back, and
 * what the runner wears after a level start, an accepted offer or a video unlock. The offer choice
 * is tested alone on an in-memory store. The other tests load the main game scene with the
 * catalogue from the config folder, and take their expected colours from that same catalogue.
 * Saved choices must be stored before the scene loads. Scene objects are reached through static
 * agents, which point to new objects after a restart.
 */
#include "body/Colorizer.h"
#include "character/StringCharacter.h"
#include "content/CatalogueConfig.h"
#include "content/GameScenes.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/SaveKeys.h"
#include "meta/CostumizsationsShop.h"
#include "meta/CustomizationManager.h"
#include "meta/ShopBehaivour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {
// The main game scene with the shipped catalogue.
class ShopBehaivourTest : public GameTest {
protected:
    CatalogueConfig catalogue;

    void SetUp() override {
        GameTest::SetUp();
        // Read after the base set-up and handed to `content` before a test loads the scene, so
        // that the game and the expected values use the same products.
        catalogue = CatalogueConfig::LoadFromFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config");
        content.catalogue = catalogue;
    }
    // Looked up anew on each call, because a restart replaces the scene. A reference taken before
    // a restart must not be used after it.
    static ShopBehaivour& Shop() { return *UIManager::agent->_shopBehaivour; }
    static StringCharacter& Runner() { return *Shop().playerTransform->gameObject().GetComponent<StringCharacter>(); }
    static CustomizationManager& Manager() { return *GameManager::agent->customizationManager; }
    // A skin's id is also its position among the skin products, so it indexes them directly
    // without a range check.
    std::vector<Color> Gradient(int skin) const {
        const auto g = catalogue.Products(LocalProductType::Skin)[static_cast<size_t>(skin)].gradient;
        return {g.begin(), g.end()};
    }
    // Copies the first eight colours, so the colorizer must hold at least eight by then.
    static std::vector<Color> BodyColors() {
        const auto& c = Runner().GetComponent<Colorizer>()->characterColors;
        return {c.begin(), c.begin() + 8};
    }
};

// The offer's choice alone, on a bare store.
class CharacterOfferTest : public ::testing::Test {
protected:
    MemoryStore store;
    void SetUp() override { PlayerPrefs::Use(&store); }
    // The store is a member of the fixture, so it is unhooked before it is destroyed.
    void TearDown() override { PlayerPrefs::Use(nullptr); }
};
}  // namespace

TEST_F(CharacterOfferTest, EachSkinIsOfferedOnceInOrderThenTheUnownedFromTheCounter) {
    const std::vector<int> items = {5, 6, 7};
    struct Step {
        // An offer of 0 means that no skin is left to offer; the counter then stays where it was.
        int offered, counterAfter;
    };
    // With 5 owned and the counter at 0, index 0 is passed over, 6 is offered and the counter
    // moves to 2. Next comes 7 at index 2, and the counter wraps to 0. A counter of 9 is past the
    // three items, so the search begins at index 0, offers 5 and leaves 1.
    struct Case {
        const char* what;
        std::vector<int> discovered, owned;
        int counter;
        std::vector<Step> steps;
    } cases[] = {
        {"nothing discovered", {}, {}, 0, {{5, 0}, {6, 0}, {7, 0}}},
        {"all discovered, 5 owned", {5, 6, 7}, {5}, 0, {{6, 2}, {7, 0}, {6, 2}}},
        {"every skin owned", {5, 6, 7}, {5, 6, 7}, 1, {{0, 1}, {0, 1}}},
        // Nothing unowned after the counter: the one before it comes round instead of the default skin.
        {"only a skin before the counter left", {5, 6, 7}, {5, 7}, 2, {{6, 2}}},
        {"a counter past the list", {5, 6, 7}, {}, 9, {{5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        for (int id : c.discovered) store.SetInt(SaveKeys::SkinDiscovered(id), 1);
        for (int id : c.owned) store.SetInt(SaveKeys::Skin(id), 1);
        store.SetInt(SaveKeys::CHARATERS_OFFERS_STEPS, c.counter);
        for (const Step& s : c.steps) {
            EXPECT_EQ(ShopBehaivour::ChooseOffer(items, false), s.offered);
            // The key is spelled out here but written through the constant above, so a change to
            // the saved name makes this read -1.
            EXPECT_EQ(store.GetInt("CHARATERS_OFFERS_STEPS", -1), s.counterAfter);
            if (s.offered != 0) {
                // An offer marks its skin as discovered. That is what moves the first row on from
                // 5 to 6 to 7 while the counter stays at 0.
                EXPECT_EQ(store.GetInt("SKIN_" + std::to_string(s.offered) + "_D", 0), 1);
            }
        }
    }
}

TEST_F(ShopBehaivourTest, OpeningTheShopFreezesTheRunnerOnTheStageAndClosingPutsItBack) {
    LoadMainSceneOnly();
    ShopBehaivour& shop = Shop();
    GameObject* menu = UIManager::agent->canvasScreens[static_cast<size_t>(ScreenType::MainMenu)].get();
    // Taken before the click, since opening the shop moves the runner to the stage.
    const Vector3 home = Runner().transform().position();
    menu->transform().Find("Content/shopButton")->gameObject().GetComponent<Button>()->Click();

    EXPECT_TRUE(shop.myCanvas->enabled());
    EXPECT_TRUE(shop.shopEnviroment->activeSelf());
    EXPECT_FALSE(shop._globalUpdateManager->enabled());
    EXPECT_FALSE(menu->activeSelf()) << "the menu's captions stay off the shop";
    EXPECT_TRUE(Runner().myRigidbody->isKinematic);
    // Long enough for a body still under physics, or a runner still being updated, to leave the
    // stage position.
    Frames(30);
    EXPECT_LT(Vector3::Distance(Runner().transform().position(), ShopBehaivour::kShopPosition), 1e-3f) << "held still on the stage";
    EXPECT_EQ(shop.GetComponent<CostumizsationsShop>()->currentProductsType, 0) << "the skins first";

    shop.CloseShop();
    Frames(1);
    EXPECT_FALSE(shop.myCanvas->enabled());
    EXPECT_FALSE(shop.shopEnviroment->activeSelf());
    EXPECT_TRUE(shop._globalUpdateManager->enabled());
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(Runner().myRigidbody->isKinematic);
    // The body is free again and a frame has run since, so a small drift is allowed, against 1e-3
    // on the stage.
    EXPECT_LT(Vector3::Distance(Runner().transform().position(), home), 0.05f);
}

TEST_F(ShopBehaivourTest, TheSavedSkinHatAndGlassesAreOnTheRunnerWhenTheLevelStarts) {
    store.SetInt(SaveKeys::SELECTED_SKIN, 13);
    store.SetInt(SaveKeys::SELECTED_HAT, 12);
    store.SetInt(SaveKeys::SELECTED_GLAS, 3);
    LoadMainSceneOnly();
    Frames(1);
    EXPECT_EQ(BodyColors(), Gradient(13));
    EXPECT_EQ(Manager().colorA->color(), catalogue.Products(LocalProductType::Skin)[13].accents[0]);
    // Every hat is checked, not just number 12, so a default hat left on beside the saved one
    // fails too.
    for (size_t id = 0; id < Manager().hats.size(); ++id) EXPECT_EQ(Manager().hats[id]->activeSelf(), id == 12) << "hat " << id;
    for (size_t id = 0; id < Manager().glasses.size(); ++id) EXPECT_EQ(Manager().glasses[id]->activeSelf(), id == 3) << "glasses " << id;
}

TEST_F(ShopBehaivourTest, AnAcceptedOfferRestartsASecondLaterInTheNewSkin) {
    LoadMainSceneOnly();
    ShopBehaivour& shop = Shop();
    shop.DisplayCharacterOffer();
    const int offered = shop.toBuyItem;
    // Nothing is discovered in this store yet, so the first item of the offer list comes up.
    EXPECT_EQ(offered, catalogue.characterOffers[0]);
    EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::CharacterOffer);
    EXPECT_TRUE(shop.offerEnviroment->activeSelf());
    EXPECT_EQ(BodyColors(), Gradient(offered)) << "the runner wears the skin on offer";
    EXPECT_FALSE(shop._globalUpdateManager->enabled());

    // Kept only to compare addresses; after the restart it must not be followed.
    GameManager* before = GameManager::agent;
    shop.TryToUnlock();
    // Ownership and selection are saved at once, before the wait, so the restarted level finds
    // them in the store.
    EXPECT_EQ(store.GetInt("SKIN_" + std::to_string(offered), 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN, 0), offered);
    // The two waits enclose the one-second delay: at 0.9 s the old manager is still there, and by
    // 1.1 s the restart is due.
    Seconds(0.9f);
    EXPECT_EQ(GameManager::agent, before);
    Seconds(0.2f);
    Frames(2);
    ASSERT_NE(GameManager::agent, before) << "the level restarted";
    EXPECT_EQ(BodyColors(), Gradient(offered));
}

TEST_F(ShopBehaivourTest, ASkinUnlockedByVideoIsOwnedAndWornTwoFramesLater) {
    LoadMainSceneOnly();
    ShopBehaivour& shop = Shop();
    shop.OpenShop();
    shop.UnlockCharacterWithID(16);
    // The call itself grants nothing; the skin is saved, worn and selected in the shop only within
    // the next two frames.
    EXPECT_EQ(store.GetInt("SKIN_16", 0), 0);
    Frames(2);
    EXPECT_EQ(store.GetInt("SKIN_16", 0), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN, 0), 16);
    EXPECT_EQ(BodyColors(), Gradient(16));
    EXPECT_EQ(shop.GetComponent<CostumizsationsShop>()->currentSelectedItem, 16);
}
