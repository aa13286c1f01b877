#include "flow/SaveKeys.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include "ui/ColorCueSetting.h"
#include <gtest/gtest.h>

namespace {

class ColorCueSettingTest : public EngineTest {
protected:
    MemoryStore store;
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::Use(&store);
    }
    void TearDown() override {
        RenderSettings::colorCues = false;
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
    }
};

// Off until the player turns it on; each press flips it, saves it and tells the renderer at once; the
// saved switch holds at the next start, and a theme's reset of the scene look leaves it alone.
TEST_F(ColorCueSettingTest, TheSwitchIsSavedAndReachesTheRenderer) {
    ColorCueSetting::Load();
    EXPECT_FALSE(RenderSettings::colorCues);
    auto* cues = GameObject::Create("Settings")->AddComponent<ColorCueSetting>();
    cues->valueText = GameObject::Create("Value")->AddComponent<TextLabel>();
    cues->Toggle();
    EXPECT_TRUE(RenderSettings::colorCues);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::COLOR_CUES, 0), 1);
    EXPECT_EQ(cues->valueText->text, "PATTERNS ON");
    RenderSettings::Reset();
    EXPECT_TRUE(RenderSettings::colorCues);
    RenderSettings::colorCues = false;
    ColorCueSetting::Load();
    EXPECT_TRUE(RenderSettings::colorCues);
    cues->Toggle();
    EXPECT_FALSE(RenderSettings::colorCues);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::COLOR_CUES, 1), 0);
    EXPECT_EQ(cues->valueText->text, "PATTERNS OFF");
}

}  // namespace
