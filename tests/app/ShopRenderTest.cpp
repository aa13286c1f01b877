#include "app/Game.h"
#include "content/CatalogueConfig.h"
#include "content/ProductIcons.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "meta/CostumizsationsShop.h"
#include "meta/ShopBehaivour.h"
#include "platform/store/PlayerPrefs.h"
#include "support/OffscreenGameTest.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <filesystem>
#include <vector>

namespace {
namespace fs = std::filesystem;

fs::path ConfigDir() { return fs::path(SKEIN_SOURCE_DIR) / "assets" / "config"; }

// The shop drawn offscreen as the player sees it, at 270 × 480. The frames are written to the test image
// folder (shop_skins.png, shop_hat.png, shop_icons.png) for a person to look at.
using ShopRenderTest = OffscreenGameTest;

bool Strong(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 90; }
// The red beanie (#e04848) in the stage's light: red well above green and blue.
bool BeanieRed(int r, int g, int b) { return r > 120 && r > g + 60 && r > b + 60; }
}  // namespace

TEST_F(ShopRenderTest, EveryProductHasAPictureOfItsModelAndTheSkinsDiffer) {
    const CatalogueConfig catalogue = CatalogueConfig::LoadFromFolder(ConfigDir());
    ProductIcons::Install(catalogue);
    const auto& icons = ProductIcons::Icons();
    ASSERT_EQ(icons.size(), 54u);
    const int n = ProductIcons::kSize;
    std::vector<uint8_t> sheet(static_cast<size_t>(18 * n * 3 * n * 4), 255);
    for (size_t k = 0; k < icons.size(); ++k) {
        int opaque = 0;
        const int col = static_cast<int>(k % 18), row = static_cast<int>(k / 18);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const uint8_t* s = &icons[k].rgba[static_cast<size_t>(((n - 1 - y) * n + x) * 4)];
                if (s[3] > 200) ++opaque;
                uint8_t* d = &sheet[static_cast<size_t>(((row * n + y) * 18 * n + col * n + x) * 4)];
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + 255 * (255 - s[3])) / 255);
            }
        }
        const bool nothing = k == 18 || k == 36;  // no hat, no glasses
        if (nothing) {
            EXPECT_EQ(opaque, 0) << icons[k].name;
        } else {
            // Glasses are long and low: a smaller share of their square.
            EXPECT_GT(opaque, k > 36 ? n * n / 25 : n * n / 12) << icons[k].name << " fills its picture";
        }
    }
    SaveImage("shop_icons.png", 18 * n, 3 * n, sheet);
    EXPECT_NE(icons[1].rgba, icons[2].rgba) << "two skins look different";
}

TEST_F(ShopRenderTest, TheSkinGridAndARunnerWearingABoughtHat) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 0, true));  // a returning player: no first-time guide masks the view
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the A/B group's scene settles
    UIManager::agent->UpdateGemText(5000);
    ShopBehaivour* shop = UIManager::agent->_shopBehaivour.get();
    ASSERT_NE(shop, nullptr);
    shop->OpenShop();
    for (int i = 0; i < 20; ++i) game.Frame(kFrame);
    DrawTo("shop_skins.png");
    EXPECT_GT(Count(0.15f, 0.5f, 0.95f, 0.95f, Strong), 2000) << "coloured skin pictures in the grid";
    EXPECT_GT(Count(0.3f, 0.05f, 0.7f, 0.45f, Strong), 800) << "the runner's yarn on the stage above the grid";

    auto* grid = shop->GetComponent<CostumizsationsShop>();
    grid->SetShopProductType(static_cast<int>(LocalProductType::Hat));
    grid->SelectItem(1);  // the beanie, 100 gems
    for (int i = 0; i < 50; ++i) game.Frame(kFrame);
    grid->BuyItem();
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("HAT_1", 0), 1);
    DrawTo("shop_hat.png");
    EXPECT_GT(Count(0.3f, 0.02f, 0.7f, 0.25f, BeanieRed), 80) << "the beanie on the runner's head";

    shop->CloseShop();
    for (int i = 0; i < 30; ++i) game.Frame(kFrame);
    DrawTo("menu_hat.png");
    EXPECT_GT(Count(0.3f, 0.3f, 0.7f, 0.8f, BeanieRed), 20) << "still worn back on the menu";
    game.Shutdown();
}
