/*
 * Places the native ads and tracks which of them are open in static flags that other screens read.
 * Start decides on test mode and spreads it to logging, AdsName and the developer button. The Show
 * methods compute a pixel rectangle and set the flag, HideAds clears it, and PushVisible does both
 * for the push item. Update sends the back key to the SDK's own exit dialog if there is one,
 * otherwise to QuitScreen.
 */
#include "OriginAdsRect.h"
#include "AdsName.h"
#include "QuitScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/math/Format.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Debug.h"
#include "platform/scene/World.h"
#include "platform/sdk/Services.h"
#include <cmath>

void OriginAdsRect::Awake() {
    Instance = this;
    World::Get().DontDestroyOnLoad(&gameObject());
}

// The flags say what this object has open; a game that starts again (a new OriginAdsRect, a new
// service SDK) has nothing open, and would otherwise never show its "load_msg" ad.
void OriginAdsRect::OnDestroy() {
    // Awake of a newer object has already taken over Instance, so an older one destroyed later
    // must not reset flags that now describe the newer one.
    if (Instance != this) return;
    Instance = nullptr;
    isLoadMsgOpened = false;
    isPushItemOpen = false;
}

void OriginAdsRect::Start() {
    IServiceSdk& sdk = Services::ServiceSdk();
    sdk.CustomEvent("app_loading_show");
    const bool test = sdk.ProjectId() == testProjectId || sdk.MaterialPackage();
    Debug::enabled = test;
    // _Settings::Start reads this flag once, so a settings panel that starts earlier sees the
    // previous value.
    AdsName::isTest = test;
    if (GM_Button != nullptr) GM_Button->SetActive(test);
}

// Escape on a desktop, the phone's back key and a gamepad's B all arrive as Escape. While a full-screen
// ad is up the key belongs to the ad. A press with the game's exit dialog open closes it again.
void OriginAdsRect::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    IServiceSdk& sdk = Services::ServiceSdk();
    if (sdk.AnyAdShowing()) return;
    if (sdk.SupportsExitDialog()) {
        sdk.OpenExitDialog();
    } else if (quitScreen != nullptr) {
        if (quitScreen->isShow) {
            quitScreen->Stay();
        } else {
            quitScreen->OpenPanel();
        }
    }
}

NativeAdRect OriginAdsRect::PixelsOf(const RectTransform& rect) {
    const Rect r = rect.screenRect();
    NativeAdRect out;
    out.x = r.x;
    // The y axis is flipped here: on a screen 1000 pixels high, a rectangle whose yMax is 700 gets
    // y = 300 from the top.
    out.y = Input::screenSize().y - r.yMax();
    out.width = r.width;
    out.height = r.height;
    return out;
}

void OriginAdsRect::ShowAds4_3(const std::string& /*placement*/) {
    if (realTrans == nullptr) return;
    Services::ServiceSdk().ShowNativeAd(AdsName::load_msg, PixelsOf(*realTrans));
    isLoadMsgOpened = true;
}

void OriginAdsRect::ShowAds_Portrait(const std::string& /*placement*/, float rate) {
    // A further request is dropped until HideAds clears the flag.
    if (isLoadMsgOpened) return;
    Debug::Log("ADManger =========> AD OpenLoadMsg");
    const Vector2 screen = Input::screenSize();
    const int realWidth = static_cast<int>(screen.x);
    const int h = static_cast<int>(screen.y);
    // A zero size would otherwise reach the division below.
    if (realWidth <= 0 || h <= 0) return;
    int w = realWidth;
    const float r = static_cast<float>(h) / static_cast<float>(w);
    // On a screen squatter than 16:9 the share is taken from the width of a 16:9 screen of the
    // same height, so the square does not grow too tall: 1536 x 2048 gives w = 1152, and rate 0.7
    // then gives a side of 766.
    if (r < screenRate169) w = Mathf::RoundToInt(static_cast<float>(h) / screenRate169);
    // Taller screens have height to spare, so the excess ratio is added to the share: 1080 x 2400
    // has ratio 2.222, which turns 0.7 into 1.144, clamped to 1 below.
    if (rate < 1.0f && r > screenRate169) rate += r - screenRate169;
    rate = Mathf::Clamp01(rate);
    if (rate < 0.2f) {
        Debug::Log(Format::Sub("=========> AD OpenLoadMsg heightRate:{0}, will not show", Format::General(rate)));
        return;
    }
    // The 40 pixels come off after scaling. For 1080 x 2400 at rate 1 the side is 1040, which puts
    // x at 20 and y at 2400 - 1040 - 20 = 1340, leaving 20 pixels at the bottom.
    const int side = static_cast<int>(std::floor(rate * static_cast<float>(w) - 40.0f));
    NativeAdRect rect;
    rect.width = static_cast<float>(side);
    rect.height = static_cast<float>(side);
    rect.x = static_cast<float>((realWidth - side) / 2);
    rect.y = static_cast<float>(h - side - 20);
    Services::ServiceSdk().ShowNativeAd(AdsName::load_msg, rect, 1.0f);
    isLoadMsgOpened = true;
}

void OriginAdsRect::HideAds(const std::string& placement) {
    Services::ServiceSdk().CloseAd(placement);
    Services::ServiceSdk().HideNativeAd(placement);
    isLoadMsgOpened = false;
}

void OriginAdsRect::TjAdReadyPos(const std::string& place) {
    Services::ServiceSdk().CustomEvent("ad_video_ready", {{"ad_pos", place}});
}

void OriginAdsRect::PushVisible(bool visible) {
    if (visible == isPushItemOpen) return;
    Debug::Log(std::string("visible === ") + (visible ? "True" : "False"));
    // Records what was asked for, even if no ad is shown because pushItem is null or the package
    // is a material or test one. QuitScreen reads it to know what to restore.
    isPushItemOpen = visible;
    IServiceSdk& sdk = Services::ServiceSdk();
    if (visible && !sdk.MaterialPackage() && !sdk.TestPackage()) {
        if (pushItem != nullptr) sdk.ShowNativeAdWhenReady("mini_video", PixelsOf(*pushItem));
    } else {
        sdk.CloseAd("mini_video");
    }
}
