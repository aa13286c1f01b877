/*
 * Drives the ad screen through a LocalServiceSdk whose placements are set up to be watched, closed
 * early, fail to load or never be ready. Show asks for an ad and its callback stores the outcome
 * in result; Screen finds the open ad screen among the canvases; Tap and Centre work its close
 * control or the game button beneath. A frame service ticks the SDK, so ad time moves as the tests
 * run Frames and Seconds. The checks cover the reported outcome, who gets the touches during an
 * ad, and the time scale before, during and after it.
 */
#include "frontend/AdScreen.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalServiceSdk.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIEventSystem.h"
#include "support/EngineHarness.h"
#include <memory>
#include <optional>

namespace {
// The desktop's ad screen over a small scene, with the local service SDK set up per placement the way
// services.json sets it up.
class AdScreenTest : public EngineTest {
protected:
    EventLog log;
    std::unique_ptr<LocalServiceSdk> sdk;
    // Empty until the callback runs, which lets a test tell "no answer yet" from any answer.
    std::optional<int> result;
    Button* gameButton = nullptr;  // a button of the game, under the whole screen
    int gameClicks = 0;

    void SetUp() override {
        EngineTest::SetUp();
        ServiceSdkConfig config;
        // With the 3 s videos below, an ad that nobody closes ends after 3 + 2 = 5 s.
        config.frontEndGraceSeconds = 2.0f;
        config.placements["level_win_mfzs"].seconds = 3.0f;
        config.placements["pass_mfzs"].result = IServiceSdk::AdClosedEarly;
        config.placements["pass_mfzs"].seconds = 3.0f;
        config.placements["box_mfzs"].result = IServiceSdk::AdNotAvailable;
        config.placements["skin_mfzs"].ready = false;
        sdk = std::make_unique<LocalServiceSdk>(config, &log);
        Services::SetServiceSdk(sdk.get());
        MainLoop::Get().AddFrameService([this](float dt) {
            log.Tick(dt);
            sdk->Tick(dt);
        });
        AdScreen::Attach(*sdk);
        Time::SetTimeScale(1.0f);
        Build([&] {
            GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
            GameObject* canvas = GameObject::Create("Game");
            canvas->AddComponent<Canvas>();
            auto* rect = GameObject::Create("gameButton", &canvas->transform())->AddComponent<RectTransform>();
            // Anchors from 0 to 1 with no extra size stretch the button over the whole canvas, so
            // a tap anywhere counts as a game click unless an ad covers it.
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 1};
            rect->sizeDelta = {0, 0};
            rect->gameObject().AddComponent<Image>();
            gameButton = rect->gameObject().AddComponent<Button>();
            gameButton->AddListener([this] { ++gameClicks; });
        });
        Frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();  // the world goes first: an ad screen still up gives its pause back
        Services::Reset();
        // One test ends at scale 0.5 and another at 0; the scale is global and would carry over
        // into whatever runs next.
        Time::SetTimeScale(1.0f);
    }
    void Show(const char* placement) {
        // Keeps the answer of an earlier ad from passing for this one's when a test shows several
        // in a row.
        result.reset();
        sdk->ShowAd(placement, [this](int r, const std::map<std::string, std::string>&) { result = r; });
    }
    static AdScreen* Screen() {
        // Searched afresh on each call, so null means that no ad screen is up now.
        for (const Canvas* canvas : Canvas::InDrawOrder()) {
            if (auto* s = canvas->gameObject().GetComponent<AdScreen>()) return s;
        }
        return nullptr;
    }
    void Tap(Vector2 at) {
        // Press and release get a frame each, so the UI sees the pointer go down and then up at
        // the same spot.
        Input::FeedPointer(true, at);
        Frames(1);
        Input::FeedPointer(false, at);
        Frames(1);
    }
    static Vector2 Centre(const GameObject& go) { return go.GetComponent<RectTransform>()->screenRect().center(); }
};
}  // namespace

TEST_F(AdScreenTest, AWatchedVideoCountsDownThenItsCloseControlReportsItWatched) {
    Time::SetTimeScale(0.5f);  // slow motion when the video was asked for
    Show("level_win_mfzs");
    Frames(1);
    AdScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->placement, "level_win_mfzs");
    EXPECT_EQ(screen->gameObject().transform().Find("adCard/adKind")->gameObject().GetComponent<TextLabel>()->text, "rewarded video");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stands still beneath the ad";
    EXPECT_EQ(screen->countdown->text, "3");
    EXPECT_FALSE(screen->closeButton->activeSelf());

    const float before = Time::time();
    Tap(Input::screenSize() * 0.5f);
    EXPECT_EQ(gameClicks, 0) << "the game beneath takes no touch";
    Seconds(1.2f);
    // At least 1.2 s of 3 are gone, so under 1.8 s remain, shown rounded up as 2. The bar stands
    // at 1.2 / 3 = 0.4 plus the few frames before, inside 0.45 ± 0.05.
    EXPECT_EQ(screen->countdown->text, "2");
    EXPECT_NEAR(screen->progress->fillAmount, 0.45f, 0.05f);
    screen->Close();  // too early: the control is not there yet
    Frames(1);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(Time::time(), before) << "scaled time does not move while the ad is up";

    // 1.2 + 2.0 s is past the 3 s video but short of the 5 s at which the grace would end the ad
    // without the tap.
    Seconds(2.0f);
    ASSERT_TRUE(screen->closeButton->activeSelf());
    Tap(Centre(*screen->closeButton));
    Frames(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, IServiceSdk::AdWatched);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(AdScreen::OpenCount(), 0);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "the scale from before the ad comes back";
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdScreenTest, TheConfiguredResultDecidesHowTheAdEnds) {
    struct Case {
        const char* placement;
        bool opens;
        float endsAfter;  // seconds without a touch
        int result;
    };
    // Each wait ends just after the ad should: half of 3 s is 1.5, so 1.6; 3 s and the 2 s grace
    // make 5, so 5.1.
    const Case cases[] = {
        {"pass_mfzs", true, 1.6f, IServiceSdk::AdClosedEarly},      // closes by itself halfway
        {"level_win_mfzs", true, 5.1f, IServiceSdk::AdWatched},     // nobody pressed close: the SDK's grace ends it
        {"box_mfzs", false, 0.1f, IServiceSdk::AdNotAvailable},     // fails to load
        {"skin_mfzs", false, 0.1f, IServiceSdk::AdNotAvailable},    // never ready
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        Show(c.placement);
        Frames(1);
        EXPECT_EQ(Screen() != nullptr, c.opens);
        EXPECT_EQ(Time::timeScale(), c.opens ? 0.0f : 1.0f);
        Seconds(c.endsAfter);
        Frames(1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.result);
        EXPECT_EQ(Screen(), nullptr);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Seconds(1.0f);  // the placement reloads
    }
}

TEST_F(AdScreenTest, AnInterstitialSaysSoAndEndsTheSameWay) {
    // The first test shows the same placement with a callback and reads "rewarded video"; leaving
    // the callback out is what makes this one an interstitial.
    sdk->ShowAd("level_win_mfzs");  // a plaque ad: nobody waits on its result
    Frames(1);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->gameObject().transform().Find("adCard/adKind")->gameObject().GetComponent<TextLabel>()->text, "interstitial");
    auto back = [] {
        Input::FeedKey(KeyCode::Escape, true);
        Frames(1);
        Input::FeedKey(KeyCode::Escape, false);
        Frames(1);
    };
    back();
    EXPECT_NE(Screen(), nullptr) << "the back key waits for the countdown too";
    // Past 3 s but before 5 s, so it is the back key that closes the ad and not the grace.
    Seconds(3.1f);
    back();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdScreenTest, TheGameClosingItsAdTakesTheScreenAway) {
    Show("level_win_mfzs");
    Frames(2);
    ASSERT_NE(Screen(), nullptr);
    // Two frames into a 3 s video, so the answer is closed early although this placement counts as
    // watched when it runs to its end.
    sdk->CloseAd("level_win_mfzs");
    Frames(1);
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, IServiceSdk::AdClosedEarly);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdScreenTest, APauseTheCallerSetsRightAfterAskingOutlastsTheAd) {
    // The exit dialog asks for its ad and then pauses the game itself, remembering the running scale.
    Show("level_win_mfzs");
    // Read before any frame has run: if asking for the ad stopped the clock at once, the dialog
    // would remember 0 and later bring back a standing game.
    const float dialogRemembers = Time::timeScale();
    Time::SetTimeScale(0.0f);
    Seconds(3.1f);
    Tap(Centre(*Screen()->closeButton));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the dialog is still open";
    EXPECT_EQ(dialogRemembers, 1.0f);
}

TEST_F(AdScreenTest, WithoutTheScreenAdsEndByTheSdksOwnTiming) {
    AdScreen::Detach(*sdk);
    Show("level_win_mfzs");
    Frames(1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Tap(Input::screenSize() * 0.5f);
    EXPECT_EQ(gameClicks, 1) << "the game keeps its touches";
    // No grace applies without a screen: the result is there at 3 s, not 5.
    Seconds(3.1f);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, IServiceSdk::AdWatched);
}
