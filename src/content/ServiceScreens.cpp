/*
 * Builds the service dialogs and panels from layouts and connects their buttons to the code that
 * acts on them. BuildFirst fills the ad frame with the quit dialog, the developer panel and the
 * native ad slots; BuildMainServices creates the managers; BuildMainPanels wires the menu, result
 * and offer screens and adds settings, guides and tips. Several managers are reached through a
 * static pointer at the moment of a press, so they need not exist during wiring. Problems recorded
 * on the screens are reported at the end, after the rest has been wired.
 */
#include "ServiceScreens.h"
#include "platform/scene/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/ButtonAdsReady.h"
#include "services/GMPanel.h"
#include "services/GuidAkManager.h"
#include "services/GuidManager.h"
#include "services/NotificationManager.h"
#include "services/OriginAdsRect.h"
#include "services/QuitScreen.h"
#include "services/RewardedVideoManager.h"
#include "services/TipsPanel.h"
#include "services/TouchLong.h"
#include "services/_Settings.h"
#include "ui/ColorCueSetting.h"
#include "ui/SteeringSetting.h"
#include "flow/GameManager.h"
#include "flow/ScreenType.h"
#include "ui/SoundsManager.h"
#include "ui/UIManager.h"
#include <cstdio>
#include <vector>

namespace {
// The interstitial shown between levels, by the publisher's per-level schedule (services.json).
const char* const kPlaquePlacement = "plaque_mfzs";

// A missing button is passed over, so callers can hand in the result of a lookup unchecked.
void OnClick(Button* button, std::function<void()> action) {
    if (button != nullptr) button->AddListener(std::move(action));
}

// A rewarded offer: live only while `place` has an ad, and on click the video through the live manager.
void Offer(UiScreen& screen, const char* name, const char* place, void (RewardedVideoManager::*offer)()) {
    Button* button = screen.Require<Button>(name);
    if (button == nullptr) return;
    button->gameObject().AddComponent<ButtonAdsReady>()->AdsPlace = place;
    // Only the pointer to the member function is captured. The manager is looked up on each click,
    // and without one the click does nothing.
    button->AddListener([offer] {
        if (RewardedVideoManager::agent != nullptr) (RewardedVideoManager::agent->*offer)();
    });
}

// A layout that can't be found gives an empty UiScreen, so callers test `root` or the object they
// looked up before adding components.
UiScreen BuildLayout(const ServiceScreens::Layouts& layouts, const char* name, Transform* parent) {
    const UiLayout* layout = layouts(name);
    return layout != nullptr ? layout->Build(parent) : UiScreen{};
}

void Report(const UiScreen& s) {
    for (const ContentProblem& p : s.problems) Debug::ProblemOnce(p.ToString());
}
}  // namespace

void ServiceScreens::BuildFirst(OriginAdsRect& frame, const Layouts& layouts) {
    Transform* parent = &frame.transform();
    UiScreen quit = BuildLayout(layouts, "quit", parent);
    if (quit.root != nullptr) {
        auto* dialog = quit.root->AddComponent<QuitScreen>();
        dialog->btn_sure = quit.Require<Button>("btn_sure");
        dialog->btn_stay = quit.Require<Button>("btn_stay");
        dialog->btn_close = quit.Require<Button>("btn_close");
        // Set only when the layout exists; otherwise the frame keeps what it had.
        frame.quitScreen = dialog;
    }
    UiScreen dev = BuildLayout(layouts, "developer", parent);
    if (dev.root != nullptr) {
        // The component goes on the layout's root, while `panel` is the object inside it called
        // GMPanel. The settings' GM button later finds this component through the parent of
        // GM_Button, so GM_Button has to stay a direct child of the root.
        auto* gm = dev.root->AddComponent<GMPanel>();
        gm->panel = dev.RequireObject("GMPanel");
        frame.GM_Button = dev.RequireObject("GM_Button");
        OnClick(dev.Require<Button>("GM_Button"), [gm] { gm->Display(); });
        OnClick(dev.Require<Button>("gmClose"), [gm] { gm->Hide(); });
        OnClick(dev.Require<Button>("gmRemoveAds"), [gm] { gm->RemoveAds(); });
        OnClick(dev.Require<Button>("gmAddGems"), [] {
            if (UIManager::agent != nullptr) UIManager::agent->AddGems(5000);
        });
    }
    UiScreen ads = BuildLayout(layouts, "native_ads", parent);
    frame.realTrans = ads.Get<RectTransform>("realTrans");
    frame.pushItem = ads.Get<RectTransform>("pushItem");
    // Comes last because the lookups above can still add problems.
    for (const UiScreen* s : {&quit, &dev, &ads}) Report(*s);
}

// The managers share one object, Services. The runner is only stored here, and the returned
// manager remains a component of that object, so the caller does not own it.
RewardedVideoManager* ServiceScreens::BuildMainServices(StringCharacter* runner) {
    GameObject* services = GameObject::Create("Services");
    auto* videos = services->AddComponent<RewardedVideoManager>();
    videos->_stringCharacter = runner;
    services->AddComponent<SoundsManager>();
    services->AddComponent<NotificationManager>();
    // A static call, so the switches are read even when there is no settings layout to make a
    // panel from.
    _Settings::ReadSwitches();
    return videos;
}

void ServiceScreens::BuildMainPanels(UIManager& ui, Transform& canvas, std::span<UiScreen> screens, const Layouts& layouts) {
    // The screens may arrive with problems from before. Remembering each count lets the last loop
    // report only what the wiring here adds: with 2 before and 3 after, just the one at index 2.
    std::vector<size_t> reported;
    for (const UiScreen& s : screens) reported.push_back(s.problems.size());
    // The enum's number is the index, so `screens` has to follow the order of ScreenType and reach
    // as far as the types used here.
    auto screen = [&](ScreenType t) -> UiScreen& { return screens[static_cast<size_t>(t)]; };
    UiScreen& menu = screen(ScreenType::MainMenu);
    UiScreen& win = screen(ScreenType::Win);

    Offer(win, "collectX2Button", "level_win_mfzs", &RewardedVideoManager::Collectx2);
    Offer(win, "plus20Button", "add_energy_mfzs", &RewardedVideoManager::AddSkinProgress);
    Offer(screen(ScreenType::Lose), "skipLevelButton", "pass_mfzs", &RewardedVideoManager::SkipLevel);
    // The hat and character offers wait for the same ad place but call different rewards.
    Offer(screen(ScreenType::HatOffer), "unlockHatButton", "mission_mfzs", &RewardedVideoManager::UnlockOfferHat);
    Offer(screen(ScreenType::CharacterOffer), "unlockCharacterButton", "mission_mfzs", &RewardedVideoManager::UnlockNewSkin);
    Offer(menu, "motorButton", "buff_mfzs", &RewardedVideoManager::StartWithMoto);
    // The callbacks keep this pointer, so the UIManager has to live as long as the buttons.
    UIManager* manager = &ui;
    OnClick(screen(ScreenType::HatOffer).Require<Button>("closeHatOffer"), [manager] { manager->CloseHatOffer(); });
    // The next level, or this one again, may open with an interstitial: the publisher's schedule decides.
    for (auto [type, name] : {std::pair{ScreenType::Win, "nextButton"}, std::pair{ScreenType::Lose, "retryButton"}}) {
        if (Button* button = screen(type).Require<Button>(name)) {
            // Put in front of the listeners already there, so the ad request runs ahead of
            // whatever else the button does.
            button->onClick.insert(button->onClick.begin(), [] {
                if (GameManager::agent != nullptr) GameManager::agent->PlayPlaqueAds(kPlaquePlacement);
            });
        }
    }
    // Leaving the race challenge's board (a result screen at a challenge's end) takes its ad square along.
    OnClick(screen(ScreenType::RaceChallange).Require<Button>("closeRaceChallange"), [manager] { manager->IsShowOriAds(false); });
    // The doubled gems move the end screen on as a plain collect does: the payout itself does that once
    // its shower has flown.

    UiScreen settings = BuildLayout(layouts, "settings", &canvas);
    // Without the layout the menu's settings button gets no opener here, but the guides and tips
    // below are still built.
    if (settings.root != nullptr) {
        auto* panel = settings.root->AddComponent<_Settings>();
        panel->vibrationsIcon = settings.Require<Image>("vibrationsIcon");
        panel->soundIcon = settings.Require<Image>("soundIcon");
        panel->musicIcon = settings.Require<Image>("musicIcon");
        // These four names are looked up again further down: the panel gets the objects, while the
        // clicks go on their buttons.
        panel->Btn_OpenMoreGame = settings.RequireObject("Btn_OpenMoreGame");
        panel->QQ = settings.RequireObject("QQ");
        panel->Mail = settings.RequireObject("Mail");
        panel->GM = settings.RequireObject("GM");
        // Copied out because `settings` is gone once this method returns, while the callbacks
        // still need the object.
        GameObject* root = settings.root;
        OnClick(menu.Require<Button>("settingsButton"), [root] { root->SetActive(true); });
        OnClick(settings.Require<Button>("closeSettings"), [root] { root->SetActive(false); });
        OnClick(settings.Require<Button>("vibrationsButton"), [panel] { panel->SetVibrations(); });
        OnClick(settings.Require<Button>("soundButton"), [panel] { panel->SetSound(); });
        OnClick(settings.Require<Button>("musicButton"), [panel] { panel->SetMusic(); });
        // Steering and colour cues are components of their own on the settings root. Each gets the
        // label that shows its value, and their buttons call them directly instead of going
        // through the panel.
        auto* steering = settings.root->AddComponent<SteeringSetting>();
        steering->valueText = settings.Require<TextLabel>("steeringValue");
        OnClick(settings.Require<Button>("steeringLess"), [steering] { steering->Step(-1); });
        OnClick(settings.Require<Button>("steeringMore"), [steering] { steering->Step(+1); });
        auto* cues = settings.root->AddComponent<ColorCueSetting>();
        cues->valueText = settings.Require<TextLabel>("colorCuesValue");
        OnClick(settings.Require<Button>("colorCuesButton"), [cues] { cues->Toggle(); });
        OnClick(settings.Require<Button>("privacyButton"), [panel] { panel->OpenPrivacySettings(); });
        OnClick(settings.Require<Button>("agreementButton"), [panel] { panel->OpenDataSettings(); });
        OnClick(settings.Require<Button>("Btn_OpenMoreGame"), [panel] { panel->OpenMoreGame(); });
        OnClick(settings.Require<Button>("QQ"), [panel] { panel->OpenContact("qq"); });
        OnClick(settings.Require<Button>("Mail"), [panel] { panel->OpenContact("mail"); });
        OnClick(settings.Require<Button>("GM"), [] {
            if (OriginAdsRect::Instance != nullptr && OriginAdsRect::Instance->GM_Button != nullptr) {
                // GM_Button's parent is the root of the developer layout, where BuildFirst put the
                // GMPanel. If the component isn't there the press does nothing.
                if (auto* gm = OriginAdsRect::Instance->GM_Button->transform().parent()->gameObject().GetComponent<GMPanel>()) gm->Display();
            }
        });
        if (Button* title = settings.Require<Button>("settingsTitle")) {
            // TouchLong goes on the title's own object, and the title's clicks are passed on to
            // it.
            auto* touch = title->gameObject().AddComponent<TouchLong>();
            title->AddListener([touch] { touch->OnClick(); });
        }
    }

    // The first-time guides highlight parts of the main menu; a press on a highlighted button ends them.
    auto* guides = GameObject::Create("GuidManager", &canvas)->AddComponent<GuidManager>();
    // The list keeps this order and a missing step is left out, so later ones move up: without
    // guidStep1, guidStep2 lands at index 1.
    for (const char* step : {"guidStep0", "guidStep1", "guidStep2"}) {
        if (auto* rect = menu.Get<RectTransform>(step)) guides->guid.push_back(rect);
    }
    guides->Finger = menu.Find("Finger");
    auto* further = GameObject::Create("GuidAkManager", &canvas)->AddComponent<GuidAkManager>();
    for (const char* step : {"guidAk0", "guidAk1", "guidAk2"}) {
        if (auto* rect = menu.Get<RectTransform>(step)) further->guid.push_back(rect);
    }
    // Adds a listener beside the button's others. Each guide is looked up at the press and hidden
    // on its own, so either may be absent.
    for (const char* name : {"settingsButton", "shopButton", "raceChallengeButton"}) {
        OnClick(menu.Get<Button>(name), [] {
            if (GuidManager::instance != nullptr) GuidManager::instance->Hide();
            if (GuidAkManager::Instance != nullptr) GuidAkManager::Instance->Hide();
        });
    }

    UiScreen tips = BuildLayout(layouts, "tips", &canvas);
    // One name serves twice: for the object that carries the TipsPanel component and for the
    // CanvasGroup it works with.
    if (GameObject* panelObject = tips.RequireObject("TipsPanel")) {
        auto* panel = panelObject->AddComponent<TipsPanel>();
        panel->tips = tips.Require<TextLabel>("tips");
        panel->group = tips.Require<CanvasGroup>("TipsPanel");
        panel->bg = tips.RequireObject("tipsBg");
    }
    for (const UiScreen* s : {&settings, &tips}) Report(*s);
    // Runs last so that lookups made on the menu screen for the settings and the guides are
    // covered too.
    for (size_t i = 0; i < screens.size(); ++i) {
        for (size_t p = reported[i]; p < screens[i].problems.size(); ++p) Debug::ProblemOnce(screens[i].problems[p].ToString());
    }
}
