#include "character/StringCharacter.h"
#include "flow/SaveKeys.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include "ui/SteeringSetting.h"
#include <gtest/gtest.h>

namespace {

class SteeringSettingTest : public EngineTest {
protected:
    MemoryStore store;
    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::Use(&store);
    }
    void TearDown() override {
        SteeringSetting::Load(100);
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
    }
};

// The setting starts from the tuning's default until the player picks one, steps by ten inside 50–200,
// is saved at once, and scales every runner's steering gain.
TEST_F(SteeringSettingTest, StepsWithinItsRangeAndScalesTheSteering) {
    SteeringSetting::Load(120);
    EXPECT_EQ(SteeringSetting::Percent(), 120);
    EXPECT_FLOAT_EQ(StringCharacter::steeringScale, 1.2f);
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveKeys::STEER_SENSITIVITY)) << "nothing saved before the player chooses";

    GameObject* go = GameObject::Create("Settings");
    auto* setting = go->AddComponent<SteeringSetting>();
    setting->valueText = GameObject::Create("Value")->AddComponent<TextLabel>();
    struct Step {
        int direction, percent;
    } steps[] = {{+1, 130}, {-1, 120}, {+1, 130}, {+1, 140}};
    for (const Step& s : steps) {
        setting->Step(s.direction);
        EXPECT_EQ(SteeringSetting::Percent(), s.percent);
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::STEER_SENSITIVITY, 0), s.percent);
    }
    EXPECT_EQ(setting->valueText->text, "STEERING 140%");
    for (int i = 0; i < 20; ++i) setting->Step(+1);
    EXPECT_EQ(SteeringSetting::Percent(), SaveKeys::kMaxSteering);
    for (int i = 0; i < 30; ++i) setting->Step(-1);
    EXPECT_EQ(SteeringSetting::Percent(), SaveKeys::kMinSteering);
    EXPECT_FLOAT_EQ(StringCharacter::steeringScale, 0.5f);

    // The saved choice wins over the tuning's default at the next start.
    SteeringSetting::Load(100);
    EXPECT_EQ(SteeringSetting::Percent(), SaveKeys::kMinSteering);
}

}  // namespace
