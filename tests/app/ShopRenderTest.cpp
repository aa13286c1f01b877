#include "app/Game.h"
#include "content/CatalogueConfig.h"
#include "content/ProductIcons.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/UiDrawer.h"
#include "frontend/Window.h"
#include "meta/CostumizsationsShop.h"
#include "meta/ShopBehaivour.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
// Marks the first-time guides seen, as on any start after the first few.
void SeeTheGuides() {
    for (int step = 0; step < 4; ++step) PlayerPrefs::SetInt("crimsonlantern_guid" + std::to_string(step), 1);
}

namespace fs = std::filesystem;

fs::path ConfigDir() { return fs::path(SKEIN_SOURCE_DIR) / "assets" / "config"; }

// The shop drawn offscreen as the player sees it, at 270 × 480. The frames are written beside the test
// (shop_skins.png, shop_hat.png, shop_icons.png) for a person to look at.
class ShopRenderTest : public EngineTest {
protected:
    Window window;
    GlRenderer renderer;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    fs::path dataDir;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        RenderSettings::Reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.hidden = true;
        settings.vsync = false;
        if (!window.Open(settings)) GTEST_SKIP() << "no GL ES 3 context: " << window.error();
        ASSERT_TRUE(renderer.Init()) << renderer.error();
        width = window.drawableWidth();
        height = window.drawableHeight();
        dataDir = fs::temp_directory_path() / ("skein-shop-render-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        ReleaseUi();
        renderer.Shutdown();
        window.Close();
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        RenderSettings::Reset();
        fs::remove_all(dataDir);
    }
    void Draw(const char* file) {
        renderer.Render(width, height);
        DrawUi(width, height);
        Screenshot::ReadPixels(width, height, pixels);
        Screenshot::WritePng(file, width, height, pixels);
    }
    // Pixels (from the top-left) inside a box given in fractions of the frame that satisfy `test`.
    template <class F>
    int Count(float x0, float y0, float x1, float y1, F&& test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++n;
            }
        }
        return n;
    }
};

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
    Screenshot::WritePng("shop_icons.png", 18 * n, 3 * n, sheet);
    EXPECT_NE(icons[1].rgba, icons[2].rgba) << "two skins look different";
}

TEST_F(ShopRenderTest, TheSkinGridAndARunnerWearingABoughtHat) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    SeeTheGuides();  // a returning player: no first-time guide masks the view
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the A/B group's scene settles
    UIManager::agent->UpdateGemText(5000);
    ShopBehaivour* shop = UIManager::agent->_shopBehaivour.get();
    ASSERT_NE(shop, nullptr);
    shop->OpenShop();
    for (int i = 0; i < 20; ++i) game.Frame(kFrame);
    Draw("shop_skins.png");
    EXPECT_GT(Count(0.15f, 0.5f, 0.95f, 0.95f, Strong), 2000) << "coloured skin pictures in the grid";
    EXPECT_GT(Count(0.3f, 0.05f, 0.7f, 0.45f, Strong), 800) << "the runner's yarn on the stage above the grid";

    auto* grid = shop->GetComponent<CostumizsationsShop>();
    grid->SetShopProductType(static_cast<int>(LocalProductType::Hat));
    grid->SelectItem(1);  // the beanie, 100 gems
    for (int i = 0; i < 50; ++i) game.Frame(kFrame);
    grid->BuyItem();
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("HAT_1", 0), 1);
    Draw("shop_hat.png");
    EXPECT_GT(Count(0.3f, 0.02f, 0.7f, 0.25f, BeanieRed), 80) << "the beanie on the runner's head";

    shop->CloseShop();
    for (int i = 0; i < 30; ++i) game.Frame(kFrame);
    Draw("menu_hat.png");
    EXPECT_GT(Count(0.3f, 0.3f, 0.7f, 0.8f, BeanieRed), 20) << "still worn back on the menu";
    game.Shutdown();
}
