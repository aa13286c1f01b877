/*
 * Exercises the settings panel, the quit dialog with its ad frame, the tip panel and the click
 * counter behind the debug dialog. The fixtures build small scenes by hand, wire the components'
 * public pointers and then call methods, click buttons or feed keys. Results are read from the
 * component state, the saved keys and the requests recorded by the scripted SDK. Several flags,
 * such as those for open ads and a requested quit, are static, so they are put back around the
 * tests that use them.
 */
#include "ServicesFixture.h"
#include "flow/SaveKeys.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/AdsName.h"
#include "services/OriginAdsRect.h"
#include "services/QuitScreen.h"
#include "services/TipsPanel.h"
#include "services/TouchLong.h"
#include "services/_Settings.h"
#include "ui/SoundsManager.h"
#include "ui/UIManager.h"
#include <functional>

namespace {
// The members are public because the probes in the SwitchCase table are plain lambdas that reach
// into the fixture from outside.
class SettingsTest : public ServicesTest {
public:
    LocalHaptics haptics;
    _Settings* settings = nullptr;
    SoundsManager* sounds = nullptr;
    GameObject *moreGames = nullptr, *qq = nullptr, *mail = nullptr, *gm = nullptr;

    void SetUp() override {
        ServicesTest::SetUp();
        Services::SetHaptics(&haptics);
    }
    // Called by the tests themselves instead of SetUp, so that a test can first store saved
    // switches or choose a channel for the panel to read.
    void Open() {
        Build([&] {
            sounds = GameObject::Create("Sounds")->AddComponent<SoundsManager>();
            GameObject* panel = GameObject::Create("Settings");
            settings = panel->AddComponent<_Settings>();
            auto icon = [&](const char* name) {
                auto* image = GameObject::Create(name, &panel->transform())->AddComponent<Image>();
                // Differs from white and serves as a marker: an icon that still has this colour
                // was not touched by the panel.
                image->color = Color::FromBytes(10, 20, 30);  // the scene's colour
                return image;
            };
            settings->vibrationsIcon = icon("vibrationsIcon");
            settings->soundIcon = icon("soundIcon");
            settings->musicIcon = icon("musicIcon");
            moreGames = settings->Btn_OpenMoreGame = GameObject::Create("Btn_OpenMoreGame", &panel->transform());
            qq = settings->QQ = GameObject::Create("QQ", &panel->transform());
            mail = settings->Mail = GameObject::Create("Mail", &panel->transform());
            gm = settings->GM = GameObject::Create("GM", &panel->transform());
        });
        Frames(1);
    }
};

// Pairs a saved key with the method that flips it and a probe that observes the effect itself, so
// a switch that merely saves its value would fail.
struct SwitchCase {
    const char* key;
    void (_Settings::*flip)();
    std::function<bool(SettingsTest&)> honoured;  // the effect is on
};
}  // namespace

TEST_F(SettingsTest, EachSwitchFlipsItsSavedKeyAndTakesEffectAtOnce) {
    const SwitchCase cases[] = {
        {SaveKeys::VIBRATIONS, &_Settings::SetVibrations,
         [](SettingsTest& t) {
             // Pulses from an earlier probe would make vibration look enabled, so the list is
             // emptied and one new pulse is tried.
             t.haptics.ClearPulses();
             Services::Haptics().Pulse(3);
             return !t.haptics.Pulses().empty();
         }},
        {SaveKeys::SOUND, &_Settings::SetSound, [](SettingsTest&) { return _Settings::canSound; }},
        {SaveKeys::MUSIC, &_Settings::SetMusic, [](SettingsTest& t) { return t.sounds->bgmPlaying; }},
    };
    Open();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The store has no saved switches yet, so this checks the defaults.
        EXPECT_TRUE(c.honoured(*this)) << "on at first start";
        (settings->*c.flip)();
        // The fallback of -1 separates a key that was never written from a saved 0.
        EXPECT_EQ(store.GetInt(c.key, -1), 0);
        EXPECT_FALSE(c.honoured(*this));
        (settings->*c.flip)();
        EXPECT_EQ(store.GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.honoured(*this));
    }
}

TEST_F(SettingsTest, IconsShowTheSwitchesAndTheChannelPicksTheContactButtons) {
    // Store and channel are set before Open, since the panel reads them as it comes up.
    store.SetInt(SaveKeys::MUSIC, 0);
    sdk.channel = "vivo";
    Open();
    EXPECT_EQ(settings->vibrationsIcon->color, settings->enabled);
    EXPECT_EQ(settings->musicIcon->color, settings->disabled) << "saved off";
    EXPECT_EQ(settings->soundIcon->color, Color::FromBytes(10, 20, 30)) << "the sound icon keeps its scene colour";
    EXPECT_FALSE(sounds->bgmPlaying);
    // Sound starts on, so the first flip turns it off and the second turns it on again.
    settings->SetSound();
    EXPECT_EQ(settings->soundIcon->color, settings->disabled);
    settings->SetSound();
    EXPECT_EQ(settings->soundIcon->color, Color::white()) << "sound turned on is white, not the enabled colour";
    // On this channel the more-games and QQ buttons are hidden and the mail button stays.
    EXPECT_FALSE(moreGames->activeSelf());
    EXPECT_FALSE(qq->activeSelf());
    EXPECT_TRUE(mail->activeSelf());
    // Compared with the flag instead of a fixed value, so the test holds for either setting of
    // isTest.
    EXPECT_EQ(gm->activeSelf(), AdsName::isTest);

    settings->OpenPrivacySettings();
    settings->OpenDataSettings();
    settings->OpenMoreGame();
    settings->OpenContact("mail");
    EXPECT_EQ(sdk.opened, (std::vector<std::string>{"privacy", "agreement", "more_games", "contact mail"}));
}

TEST_F(SettingsTest, SavedSwitchesHoldBeforeThePanelIsOpened) {
    store.SetInt(SaveKeys::VIBRATIONS, 0);
    // No panel exists in this test: the static call alone has to carry the saved 0 to the haptics,
    // which then drop the pulse.
    _Settings::ReadSwitches();
    Services::Haptics().Pulse(3);
    EXPECT_TRUE(haptics.Pulses().empty());
}

namespace {
class QuitScreenTest : public ServicesTest {
public:
    QuitScreen* dialog = nullptr;
    OriginAdsRect* frame = nullptr;

    void SetUp() override {
        ServicesTest::SetUp();
        // These statics outlast a scene, so a dialog or ad left open by an earlier test would
        // change how this one starts.
        Application::quitRequested = false;
        OriginAdsRect::isLoadMsgOpened = false;
        OriginAdsRect::isPushItemOpen = false;
        Build([&] {
            GameObject* root = GameObject::Create("OriginAdsRect");
            frame = root->AddComponent<OriginAdsRect>();
            GameObject* quit = GameObject::Create("QuitScreen", &root->transform());
            // Switched off before the component is added, so the dialog begins closed; the active
            // frame above it holds the pointer to it.
            quit->SetActive(false);
            dialog = quit->AddComponent<QuitScreen>();
            auto button = [&](const char* name) { return GameObject::Create(name, &quit->transform())->AddComponent<Button>(); };
            dialog->btn_sure = button("btn_sure");
            dialog->btn_stay = button("btn_stay");
            dialog->btn_close = button("btn_close");
            frame->quitScreen = dialog;
        });
        Frames(1);
    }
    void TearDown() override {
        Application::quitRequested = false;
        ServicesTest::TearDown();
    }
    // Feeds a press and a release with a frame after each, so a second call counts as a new key
    // press and not as a key still held.
    void Back() {
        Input::FeedKey(KeyCode::Escape, true);
        Frames(1);
        Input::FeedKey(KeyCode::Escape, false);
        Frames(1);
    }
};
}  // namespace

TEST_F(QuitScreenTest, TheBackKeyPausesTheGameAndStayRestoresTheTimeScaleBefore) {
    struct Case {
        const char* how;
        std::function<void(QuitScreenTest&)> close;
    };
    // Three ways to close the dialog; each must restore the time scale and must not request a
    // quit.
    const Case cases[] = {
        {"stay", [](QuitScreenTest& t) { t.dialog->btn_stay->Click(); }},
        {"close", [](QuitScreenTest& t) { t.dialog->btn_close->Click(); }},
        {"back again", [](QuitScreenTest& t) { t.Back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A value other than 1 shows that closing restores the earlier scale and does not just
        // reset it to normal speed.
        Time::SetTimeScale(0.5f);  // slow motion
        Back();
        EXPECT_TRUE(dialog->isShow);
        EXPECT_TRUE(dialog->gameObject().activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // If this second call saved the current scale, it would save 0, and closing would leave
        // the game frozen instead of at 0.5.
        dialog->OpenPanel();  // already open: nothing changes, the time scale to restore included
        c.close(*this);
        EXPECT_FALSE(dialog->isShow);
        EXPECT_FALSE(dialog->gameObject().activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.5f);
        EXPECT_FALSE(Application::quitRequested);
    }
}

TEST_F(QuitScreenTest, TheDialogHidesThePushItemAndBringsItBack) {
    frame->pushItem = GameObject::Create("pushItem")->AddComponent<RectTransform>();
    // Opens the push item first, so that there is something for the dialog to hide and later
    // restore.
    frame->PushVisible(true);
    store.SetInt(SaveKeys::LEVEL, 4);  // level 5: the exit ad is scheduled from level 3 on
    dialog->OpenPanel();
    EXPECT_FALSE(OriginAdsRect::isPushItemOpen);
    // Opening the dialog swaps the native ads: the push item goes and the load_msg square comes.
    // Staying reverses both.
    EXPECT_TRUE(OriginAdsRect::isLoadMsgOpened);
    ASSERT_EQ(sdk.shown.size(), 1u);
    EXPECT_EQ(sdk.shown[0].placement, "exit_game");
    dialog->btn_stay->Click();
    EXPECT_TRUE(OriginAdsRect::isPushItemOpen);
    EXPECT_FALSE(OriginAdsRect::isLoadMsgOpened);
}

TEST_F(QuitScreenTest, ThePayServicesOwnDialogTakesTheBackKeyWhereThereIsOne) {
    // With this flag the SDK reports an exit dialog of its own, so the back key must open that one
    // and leave the game's dialog closed.
    sdk.exitDialog = true;
    Back();
    EXPECT_FALSE(dialog->isShow);
    EXPECT_EQ(sdk.opened, std::vector<std::string>{"exit_dialog"});
}

// Runs without the fixture: each case has its own SDK and a bare OriginAdsRect, so the recorded
// request belongs to that case alone.
TEST(NativeAdFrame, TheLoadMsgSquareFitsTheScreen) {
    struct Case {
        Vector2 screen;
        float rate;
        bool opens;
        NativeAdRect expected;
    };
    // First row: 1080 × 0.7 = 756, less 40 gives 716; x is (1080 - 716) / 2 = 182 and y is 1920 -
    // 716 - 20 = 1184. At rate 1 the second row gives 1080 - 40 = 1040. In the third, 1920 × 9 /
    // 16 = 1080 replaces the real width of 1200, so the size is 716 again but x is 242. In the
    // last, 108 - 40 leaves 68, and nothing opens.
    const Case cases[] = {
        {{1080, 1920}, 0.7f, true, {(1080 - 716) / 2, 1920 - 716 - 20, 716, 716}},   // exactly 16:9
        {{1080, 2400}, 0.7f, true, {(1080 - 1040) / 2, 2400 - 1040 - 20, 1040, 1040}},  // taller: rate grows, clamps at 1
        {{1200, 1920}, 0.7f, true, {(1200 - 716) / 2, 1920 - 716 - 20, 716, 716}},  // wider: width from the height
        {{1080, 1920}, 0.1f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        ScriptedServiceSdk sdk;
        Services::SetServiceSdk(&sdk);
        Input::SetScreenSize(c.screen);
        // An open square is not opened again, so a flag left over from the previous case would
        // suppress this one's request.
        OriginAdsRect::isLoadMsgOpened = false;
        OriginAdsRect frame;
        frame.ShowAds_Portrait("load_msg", c.rate);
        EXPECT_EQ(OriginAdsRect::isLoadMsgOpened, c.opens);
        ASSERT_EQ(sdk.natives.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            const NativeAdRect& r = sdk.natives[0].second;
            EXPECT_EQ(sdk.natives[0].first, "load_msg");
            EXPECT_EQ(r.width, c.expected.width);
            EXPECT_EQ(r.height, c.expected.height);
            EXPECT_EQ(r.x, c.expected.x);
            EXPECT_EQ(r.y, c.expected.y);
        }
        // The SDK is a local of this iteration, so Services must let go of it before it is
        // destroyed.
        Services::Reset();
    }
    Input::Reset();
    OriginAdsRect::isLoadMsgOpened = false;
}

TEST_F(QuitScreenTest, ThePushItemOpensOnceAndNotForMaterialPackages) {
    frame->pushItem = GameObject::Create("pushItem")->AddComponent<RectTransform>();
    frame->PushVisible(true);
    // The repeated call must not request a second native ad.
    frame->PushVisible(true);
    EXPECT_EQ(sdk.natives.size(), 1u);
    frame->PushVisible(false);
    // The item is closed first, so the next call really tries to open it. The count stays at 1
    // although the visible flag becomes true.
    sdk.materialPackage = true;
    frame->PushVisible(true);
    EXPECT_EQ(sdk.natives.size(), 1u);
    EXPECT_TRUE(OriginAdsRect::isPushItemOpen) << "meant to be visible, kept closed by the flag";
}

TEST_F(QuitScreenTest, ScreenControlsShowAndHideTheLoadMsgSquare) {
    // Pins the screen size, from which the expected width of 716 is derived.
    Input::SetScreenSize({1080, 1920});
    UIManager* ui = nullptr;
    Build([&] { ui = GameObject::Create("Canvas")->AddComponent<UIManager>(); });
    // Drops whatever was requested while the scene was built, leaving the two calls below to
    // account for the count.
    sdk.natives.clear();
    ui->IsShowOriAds(true);
    ui->IsShowOriAds(true);
    ASSERT_EQ(sdk.natives.size(), 1u) << "an open square is not opened again";
    EXPECT_EQ(sdk.natives[0].first, "load_msg");
    EXPECT_EQ(sdk.natives[0].second.width, 716.0f) << "0.7 of the width, less the margin";
    EXPECT_TRUE(OriginAdsRect::isLoadMsgOpened);
    ui->IsShowOriAds(false);
    EXPECT_EQ(sdk.closed.back(), "load_msg");
    EXPECT_FALSE(OriginAdsRect::isLoadMsgOpened);
    Input::Reset();
}

namespace {
class TipsPanelTest : public ServicesTest {};
}  // namespace

TEST_F(TipsPanelTest, ANewTipStartsOverWithAFreshTimer) {
    TipsPanel* tips = nullptr;
    RectTransform* bg = nullptr;
    Build([&] {
        GameObject* panel = GameObject::Create("TipsPanel");
        panel->AddComponent<RectTransform>();
        tips = panel->AddComponent<TipsPanel>();
        tips->group = panel->AddComponent<CanvasGroup>();
        tips->group->alpha = 0.0f;
        bg = GameObject::Create("bg", &panel->transform())->AddComponent<RectTransform>();
        bg->anchoredPosition = {0, -60};
        bg->gameObject().SetActive(false);
        tips->tips = GameObject::Create("tips", &bg->transform())->AddComponent<TextLabel>();
        tips->tips->text = "scene text";
    });
    // An empty message keeps the text already on the label, which serves as the default tip.
    tips->DisPlay("");
    EXPECT_EQ(tips->tips->text, "scene text");
    // Two seconds are enough for the background to slide from -60 to 0, yet the tip's 2.5 seconds
    // are not over.
    Seconds(2.0f);
    EXPECT_NEAR(bg->anchoredPosition.y, 0.0f, 0.01f);
    tips->DisPlay("No gems!");
    EXPECT_EQ(tips->tips->text, "No gems!");
    EXPECT_NEAR(bg->anchoredPosition.y, -60.0f, 0.01f) << "back at its start";
    // Now 4 seconds after the first tip but 2 after the second: a timer kept from the first would
    // have hidden the panel at 2.5.
    Seconds(2.0f);
    EXPECT_TRUE(tips->isShow) << "2.5 s from the second tip, not the first";
    EXPECT_NEAR(tips->group->alpha, 1.0f, 0.01f);
    // Brings the second tip to 2.6 seconds, just past its limit.
    Seconds(0.6f);
    EXPECT_FALSE(tips->isShow);
    EXPECT_FALSE(bg->gameObject().activeSelf());
    EXPECT_EQ(tips->group->alpha, 0.0f);
}

TEST_F(TipsPanelTest, NineQuickClicksOpenTheDebugDialog) {
    struct Case {
        const char* what;
        std::vector<float> gaps;  // seconds before each click
        bool opens;
    };
    // The last row has ten clicks, more than the nine needed, but the 1.5 second gap restarts the
    // count: the sixth click becomes the first, so the run ends at five.
    const Case cases[] = {
        {"eight quick clicks", std::vector<float>(8, 0.2f), false},
        {"nine quick clicks", std::vector<float>(9, 0.2f), true},
        {"a pause starts over", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 1.5f, 0.2f, 0.2f, 0.2f, 0.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's SDK is shared by the cases, so calls from an earlier one must not be
        // counted.
        sdk.activityCalls.clear();
        TouchLong* touch = nullptr;
        Build([&] { touch = GameObject::Create("title")->AddComponent<TouchLong>(); });
        for (float gap : c.gaps) {
            Seconds(gap);
            touch->OnClick();
        }
        Frames(1);
        EXPECT_EQ(sdk.activityCalls.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(sdk.activityCalls[0], "screenDebugDialog");
        }
        // The next case builds its own TouchLong, so this one is removed to keep the clicks apart.
        Object::Destroy(&touch->gameObject());
    }
}
