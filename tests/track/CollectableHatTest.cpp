/*
 * Checks which hat a pickup offers, what collecting it changes, and how the runner's hats are
 * swapped. PickupTest supplies the store, the runner with its hats, the customization and the UI;
 * the fixture here adds a pickup with six models for hats 6 to 11. The saved state has to be
 * written before BuildPickup, because the pickup has chosen its hat by the time that returns. The
 * last two tests call SetCharacterHat directly and need no pickup.
 */
#include "PickupFixture.h"
#include "platform/physics/Rigidbody.h"
#include "track/CollectableHat.h"
#include <vector>

namespace {
class CollectableHatTest : public PickupTest {
protected:
    CollectableHat* pickup = nullptr;
    std::vector<GameObject*> models;  // entry k shows hat k + 6; entry 0 is shown as placed

    // Models are appended, so a test that builds more than once clears `models` first. Only entry
    // 0 starts active, which lets the tests see the pickup switch to another one.
    void BuildPickup() {
        Build([&] {
            GameObject* go = GameObject::Create("Hat pickup");
            go->tag = "Hat";
            pickup = go->AddComponent<CollectableHat>();
            for (int k = 0; k < 6; ++k) {
                GameObject* model = GameObject::Create("model " + std::to_string(k + 6), &go->transform());
                model->SetActive(k == 0);
                models.push_back(model);
                pickup->hatsToUnlock.emplace_back(model);
            }
        });
        Frames(1);
    }
    // Returns every active index, so comparing it with a one-element list also proves that no
    // second model is showing. It reads each model's own flag, whatever the state of its parent.
    std::vector<int> ShownModels() const {
        std::vector<int> shown;
        for (size_t k = 0; k < models.size(); ++k) {
            if (models[k]->activeSelf()) shown.push_back(static_cast<int>(k));
        }
        return shown;
    }
};
}  // namespace

TEST_F(CollectableHatTest, OffersTheFirstHatNotOwnedFromTheSavedStepOn) {
    // The step is a position in the order and the hat id is that position plus 6. With step 2 and
    // hat 8 owned, the search starts at hat 8, passes over it and offers 9, which is model 3.
    const struct {
        int steps;
        std::initializer_list<int> owned;
        int expected;
    } cases[] = {
        {0, {}, 6},                    // entry 0 is hidden and shown again
        {0, {6, 7}, 8},
        {2, {8}, 9},
        {1, {}, 7},
        {5, {}, 11},                   // the last position of the order
        {2, {8, 9, 10, 11}, -1},       // runs out: hats 6 and 7 before the step are not offered again
        {6, {}, -1},                   // past the end until the hat offer wraps the step to 0
        {0, {6, 7, 8, 9, 10, 11}, -1},
    };
    for (const auto& c : cases) {
        // Emptied first, so the step and the owned hats of one case do not carry over into the
        // next.
        store.DeleteAll();
        store.SetInt(SaveKeys::HAT_STEPS, c.steps);
        Own(c.owned);
        models.clear();
        BuildPickup();
        SCOPED_TRACE(testing::Message() << "HAT_STEPS " << c.steps << ", expected " << c.expected);
        EXPECT_EQ(pickup->hatID, c.expected);
        // The customization must name the same hat as the pickup, including -1 for none.
        EXPECT_EQ(customization->GetHatUnlockId(), c.expected);
        if (c.expected == -1) {
            EXPECT_FALSE(pickup->gameObject().activeSelf()) << "nothing to offer: the pickup hides for good";
        } else {
            EXPECT_TRUE(pickup->gameObject().activeSelf());
            EXPECT_EQ(ShownModels(), std::vector<int>{c.expected - 6});
        }
    }
}

TEST_F(CollectableHatTest, CollectingDressesTheRunnerThrowsTheWornHatAndBooksTheOffer) {
    // Step 1 with nothing owned offers hat 7, while hat 3 is both the saved choice and the one
    // being worn.
    store.SetInt(SaveKeys::HAT_STEPS, 1);
    store.SetInt(SaveKeys::SELECTED_HAT, 3);
    hats[3]->SetActive(true);
    // Taken before collecting, to show that leaving the parent keeps the world position. No frame
    // runs between the throw and the check, so physics has not moved the hat yet.
    const Vector3 wornAt = hats[3]->transform().position();
    BuildPickup();
    ASSERT_EQ(pickup->hatID, 7);

    pickup->CollectHat();
    EXPECT_TRUE(pickup->collected);
    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_TRUE(hats[7]->activeSelf()) << "the runner wears the new hat";
    EXPECT_TRUE(hats[3]->activeSelf()) << "the thrown hat stays visible";
    EXPECT_EQ(hats[3]->transform().parent(), nullptr) << "and leaves the runner";
    EXPECT_EQ(hats[3]->transform().position(), wornAt) << "from where it sat";
    EXPECT_NE(hats[3]->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(ui->shouldShowHatOffer);
    EXPECT_EQ(ui->currentHatID, 7);
    // Wearing the hat is only for now: ownership and the saved selection stay as they were, and
    // the UI is told to offer hat 7.
    EXPECT_EQ(store.GetInt(SaveKeys::Hat(7)), 0) << "collecting does not make the hat owned";
    EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_HAT), 3);
}

TEST_F(CollectableHatTest, ASecondContactChangesNothing) {
    BuildPickup();
    pickup->CollectHat();
    // Clearing the flag and selecting hat 5 make a repeat visible: a second collection that took
    // effect would raise the flag again and throw hat 5 off the runner.
    ui->shouldShowHatOffer = false;
    store.SetInt(SaveKeys::SELECTED_HAT, 5);
    pickup->CollectHat();
    EXPECT_FALSE(ui->shouldShowHatOffer);
    EXPECT_EQ(hats[5]->transform().parent(), &runner->transform());
    EXPECT_EQ(hats[5]->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(PickupTest, SetCharacterHatShowsTheNewHatThenHidesOrThrowsThePrevious) {
    const struct {
        int hat, prev;
        bool shouldThrow;
        bool hatShown, prevShown, prevThrown;
    } cases[] = {
        {5, 3, false, true, false, false},
        {4, 4, false, false, false, false},  // the hide comes after the show
        {7, 3, true, true, true, true},
        {0, 0, false, false, false, false},  // the saved no-hat slot at start ends hidden
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hat << " over " << c.prev << (c.shouldThrow ? " thrown" : ""));
        // Puts the hats back on the runner, hidden, but leaves any Rigidbody a throw gave them.
        // The row that throws hat 3 therefore comes after the row that expects hat 3 to have none.
        for (GameObject* h : hats) {
            h->SetActive(false);
            h->transform().SetParent(&runner->transform());
        }
        hats[static_cast<size_t>(c.prev)]->SetActive(true);
        customization->SetCharacterHat(c.hat, c.prev, c.shouldThrow);
        EXPECT_EQ(hats[static_cast<size_t>(c.hat)]->activeSelf(), c.hatShown);
        EXPECT_EQ(hats[static_cast<size_t>(c.prev)]->activeSelf(), c.prevShown);
        EXPECT_EQ(hats[static_cast<size_t>(c.prev)]->transform().parent() == nullptr, c.prevThrown);
        EXPECT_EQ(hats[static_cast<size_t>(c.prev)]->GetComponent<Rigidbody>() != nullptr, c.prevThrown);
    }
}

TEST_F(PickupTest, SetCharacterHatIgnoresIdsWithoutAHat) {
    hats[2]->SetActive(true);
    // Id 40 has no hat to show, yet the previous hat is still hidden.
    customization->SetCharacterHat(40, 2, false);
    EXPECT_FALSE(hats[2]->activeSelf());
    // With -1 as the previous id there is nothing to throw, and the new hat must still appear.
    customization->SetCharacterHat(3, -1, true);
    EXPECT_TRUE(hats[3]->activeSelf());
}
