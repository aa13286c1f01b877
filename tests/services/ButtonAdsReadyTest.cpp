/*
 * Checks when a ButtonAdsReady object hides or shows itself as the fake SDK's ready flag changes,
 * and that showing sends one event. The flag must be set before MakeButton, because the first
 * check has already happened when it returns.
 */
#include "ServicesFixture.h"
#include "services/ButtonAdsReady.h"

namespace {
class ButtonAdsReadyTest : public ServicesTest {
protected:
    GameObject* MakeButton(const std::string& place) {
        GameObject* go = nullptr;
        Build([&] {
            go = GameObject::Create("button");
            // The placement is set within Build, since the check on activation depends on it.
            go->AddComponent<ButtonAdsReady>()->AdsPlace = place;
        });
        return go;
    }
};

struct RecheckCase {
    const char* place;
    float readyAfter;  // seconds after activation at which an ad becomes ready
    bool shownAfter3s;
};
}  // namespace

TEST_F(ButtonAdsReadyTest, TheButtonIsLiveOnlyWhileItsPlacementHasAnAd) {
    const RecheckCase cases[] = {
        {"fast_mfzs", 1.0f, true},        // the upgrade placements look again after 2 s
        {"gift_mfzs", 1.0f, true},
        {"gift_mfzs", 2.5f, false},       // too late for the one recheck
        {"level_win_mfzs", 1.0f, false},  // other placements look only on activation
    };
    for (const RecheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " ready after " + std::to_string(c.readyAfter));
        sdk.ready = false;
        sdk.events.clear();
        GameObject* button = MakeButton(c.place);
        EXPECT_FALSE(button->activeSelf());
        Seconds(c.readyAfter);
        sdk.ready = true;
        // Completes three seconds in every case. An ad ready at 1.0 s is there for the look at 2
        // s; one ready at 2.5 s has missed it.
        Seconds(3.0f - c.readyAfter);
        EXPECT_EQ(button->activeSelf(), c.shownAfter3s);
        // Copied before the button is activated again below, so an event sent by that fresh check
        // cannot enter the count.
        const std::vector<std::string> sent = sdk.events;
        EXPECT_EQ(sent.size(), c.shownAfter3s ? 1u : 0u) << "ad_video_ready once, when the button shows";
        if (c.shownAfter3s) {
            EXPECT_EQ(sent[0], std::string("ad_video_ready ad_pos=") + c.place);
        }
        // Matters for the two cases that stayed hidden: an ad is ready by now, so the check on
        // activation must leave the button active.
        button->SetActive(true);  // shown again later: checks afresh
        EXPECT_TRUE(button->activeSelf());
        Object::Destroy(button);
        Frames(1);
    }
}

TEST_F(ButtonAdsReadyTest, TheRecheckRunsAtTimeScaleZero) {
    sdk.ready = false;
    GameObject* button = MakeButton("fast_mfzs");
    Time::SetTimeScale(0.0f);
    sdk.ready = true;
    // Just past the two-second recheck, which must therefore count unscaled time: scaled time
    // stands still here.
    Seconds(2.1f);
    EXPECT_TRUE(button->activeSelf());
}
