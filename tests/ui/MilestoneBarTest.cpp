/*
 * Checks what a ten-slot level bar shows for a saved level and an ad configuration variant: its
 * sprites and numbers, and whether the bar, bonus, gift and race objects are active. A single
 * table drives it, and Show() builds a new scene for each row. The level and variant are in place
 * before the frame that precedes the checks.
 */
#include "flow/SaveKeys.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "services/Ads_Manager.h"
#include "support/EngineHarness.h"
#include "ui/MilestoneBar.h"

namespace {
class MilestoneBarTest : public EngineTest {
protected:
    MemoryStore store;
    MilestoneBar* bar = nullptr;

    // The scene goes first, while PlayerPrefs still points at the store; the pointer is then
    // dropped because the store dies with the fixture.
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
    }

    // Callable repeatedly within one test, since it resets the engine and empties the store first.
    // The saved level counts from zero: shown level 15 is stored as 14.
    void Show(int shownLevel, int variant) {
        ResetEngine();
        store.DeleteAll();
        PlayerPrefs::Use(&store);
        store.SetInt(SaveKeys::LEVEL, shownLevel - 1);
        Build([&] {
            GameObject::Create("Ads")->AddComponent<Ads_Manager>()->config = variant;
            GameObject* go = GameObject::Create("MilestoneBar");
            bar = go->AddComponent<MilestoneBar>();
            for (int i = 0; i < 10; ++i) {
                GameObject* m = GameObject::Create("milestone", &go->transform());
                bar->milestones.push_back(m->AddComponent<Image>());
                GameObject::Create("number", &m->transform())->AddComponent<TextLabel>();
            }
            bar->tap2race = GameObject::Create("tap2race");
            bar->tap2race->SetActive(false);
            bar->bonusLevel = GameObject::Create("bonusLevel");
            bar->bonusLevel->SetActive(false);
            // Left active, unlike the two objects above, so a row expecting no gift passes only if
            // the bar hides it.
            bar->giftIcon = GameObject::Create("giftIcon");
        });
        Frames(1);
    }
    std::string Sprite(int i) const { return bar->milestones[static_cast<size_t>(i)]->sprite; }
    std::string Number(int i) const { return bar->milestones[static_cast<size_t>(i)]->GetComponentInChildren<TextLabel>(true)->text; }
};
}  // namespace

TEST_F(MilestoneBarTest, MarksTheBlockOfTenAsTheLevelAndVariantSay) {
    struct Case {
        int level, variant;
        bool barShown, bonusShown, giftShown, raceShown;
        // Level 10 has no current slot: its row checks that the first nine are completed and
        // leaves the tenth unchecked.
        int currentIndex;  // -1: none
    };
    const Case cases[] = {
        {1, 1, true, false, false, false, 0},
        {1, 4, true, false, true, false, 0},
        {10, 1, true, false, false, true, -1},
        {15, 4, false, true, false, false, 4},
        {15, 1, true, false, false, false, 4},
    };
    for (const Case& c : cases) {
        Show(c.level, c.variant);
        const std::string what = "level " + std::to_string(c.level) + " variant " + std::to_string(c.variant);
        EXPECT_EQ(bar->gameObject().activeSelf(), c.barShown) << what;
        EXPECT_EQ(bar->bonusLevel->activeSelf(), c.bonusShown) << what;
        EXPECT_EQ(bar->giftIcon->activeSelf(), c.giftShown) << what;
        EXPECT_EQ(bar->tap2race->activeSelf(), c.raceShown) << what;
        if (c.currentIndex >= 0) {
            EXPECT_EQ(Sprite(c.currentIndex), bar->current) << what;
            for (int i = 0; i < c.currentIndex; ++i) EXPECT_EQ(Sprite(i), bar->completed) << what << " milestone " << i;
            // The slot after the current one carries the next level. For level 15 the index is 4,
            // so slot 5 must read 15 − 5 + 4 + 2 = 16.
            EXPECT_EQ(Number(c.currentIndex + 1), std::to_string(c.level - c.level % 10 + c.currentIndex + 2)) << what;
        } else {
            for (int i = 0; i < 9; ++i) EXPECT_EQ(Sprite(i), bar->completed) << what << " milestone " << i;
        }
    }
}
