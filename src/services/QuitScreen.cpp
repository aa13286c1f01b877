/*
 * Freezes the game behind the exit dialog and swaps the ads around it. OpenPanel remembers the
 * push item's state and the time scale, and Stay puts both back, so Stay relies on an earlier
 * OpenPanel. The buttons are wired in Awake, with "stay" and "close" sharing one action.
 */
#include "QuitScreen.h"
#include "AdsName.h"
#include "OriginAdsRect.h"
#include "flow/SaveKeys.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"

void QuitScreen::Awake() {
    Ref<QuitScreen> self(this);
    auto replace = [](Button* button, std::function<void()> action) {
        if (button == nullptr) return;
        // Listeners attached earlier are dropped, so one click runs one action.
        button->onClick.clear();
        button->AddListener(std::move(action));
    };
    replace(btn_sure, [self] {
        if (self) self->Quit();
    });
    auto stay = [self] {
        if (self) self->Stay();
    };
    replace(btn_stay, stay);
    replace(btn_close, stay);
}

void QuitScreen::OpenPanel() {
    // A second opening would save 0 as the time scale, and Stay would then leave the game frozen.
    if (isShow) return;
    isShow = true;
    gameObject().SetActive(true);
    // Must be read before PushVisible(false), which clears the flag.
    needOpenPush = OriginAdsRect::isPushItemOpen;
    if (needOpenPush && OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->PushVisible(false);
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
    IServiceSdk& sdk = Services::ServiceSdk();
    // The schedule is asked about the saved level plus one: 4 asks for 5, and nothing saved asks
    // for 1.
    if (sdk.IsAdScheduled(AdsName::exit_game, PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1)) sdk.ShowAd(AdsName::exit_game);
    _initialTimescale = Time::timeScale();
    Time::SetTimeScale(0.0f);
}

void QuitScreen::Stay() {
    isShow = false;
    gameObject().SetActive(false);
    if (OriginAdsRect::Instance != nullptr) {
        OriginAdsRect::Instance->HideAds(AdsName::load_msg);
        if (needOpenPush) OriginAdsRect::Instance->PushVisible(true);
    }
    Time::SetTimeScale(_initialTimescale);
}

void QuitScreen::Quit() {
    isShow = false;
    // Committed here as well as by the program's exit path, so nothing is lost if the process is ended
    // right after the dialog closes.
    PlayerPrefs::Save();
    Application::Quit();
}
