#include "content/GameScenes.h"
#include "flow/SaveKeys.h"
#include "meta/ChestRoomController.h"
#include "meta/UpgradeManager.h"
#include "platform/scene/World.h"
#include "services/RewardedVideoManager.h"
#include "support/GameHarness.h"

namespace {

// The main scene's watched videos pay into the screens that own the rewards: the chest room's keys, the
// upgrades and the shop's skins. Unwired, each of these videos would play and pay nothing.
class RewardReceiversTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        serviceSdk.headlessAdSeconds = 0.0f;  // every video ends at once, watched
        content.catalogue = CatalogueConfig::LoadFromFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config");
        BootToMainMenu();  // the first scene brings the ads manager the videos go through
        ASSERT_NE(RewardedVideoManager::agent, nullptr);
    }
};

TEST_F(RewardReceiversTest, WatchedVideosPayTheChestRoomTheUpgradesAndTheShop) {
    auto* chest = World::Get().FindObjectOfType<ChestRoomController>(true);
    ASSERT_NE(chest, nullptr);
    const int keys = chest->keyCount;
    RewardedVideoManager::agent->RewardedVideoMoreKeys();
    Frames(10);
    EXPECT_EQ(chest->keyCount, keys + 3);

    const int speed = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    RewardedVideoManager::agent->UpgradeSpeed();
    Frames(10);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT), speed + 1);

    ASSERT_EQ(PlayerPrefs::GetInt(SaveKeys::Skin(3), 0), 0);
    RewardedVideoManager::agent->UnlockCharacterWithID(3);
    Frames(10);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::Skin(3), 0), 1);
}

}  // namespace
