/*
 * Shows or hides the button by asking the SDK whether its placement has an ad, and reports the
 * ready ones as an event.
 */
#include "ButtonAdsReady.h"
#include "platform/scene/Debug.h"
#include "platform/sdk/Services.h"
#include "platform/tween/Tweens.h"

void ButtonAdsReady::OnEnable() {
    if (_checking) return;
    Debug::Log(" mjb ButtonAdsReady = " + gameObject().name);
    CheckAvailability(true);
}

void ButtonAdsReady::CheckAvailability(bool mayRecheck) {
    IServiceSdk& sdk = Services::ServiceSdk();
    const bool ready = sdk.IsAdReady(AdsPlace);
    // SetActive(true) on an inactive button calls OnEnable from within this call; the flag makes
    // that nested call return, so the check does not start over.
    _checking = true;
    gameObject().SetActive(ready);
    _checking = false;
    if (ready) {
        sdk.CustomEvent("ad_video_ready", {{"ad_pos", AdsPlace}});
        return;
    }
    if (!mayRecheck || (AdsPlace != "fast_mfzs" && AdsPlace != "gift_mfzs")) return;
    Ref<ButtonAdsReady> self(this);
    Tweens::DelayedCall(kRecheckSeconds, [self] {
        // Passing false makes this the last look until the button is next enabled.
        if (self) self->CheckAvailability(false);
    }, true).SetLink(gameObject().handle());
}
