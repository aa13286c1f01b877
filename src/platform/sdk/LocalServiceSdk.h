#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/IServiceSdk.h"
#include "platform/sdk/ServicesConfig.h"

class EventLog;

// What a front end draws for one native-ad placement: a framed placeholder in `rect` while showing.
struct NativeAdState {
    bool showing = false;
    bool waitingForReady = false;  // asked with ShowNativeAdWhenReady, not ready yet
    NativeAdRect rect;
    float sizeFactor = 1.0f;
};

// The service SDK on a desktop. Placements, readiness and schedules come from the configuration.
// A shown ad plays for its placement's `seconds`: with nobody handling onAdOpened it then ends with the
// configured result; a front end that handles onAdOpened shows its ad screen and calls FinishAd (closing
// early = not watched), and if it does not within `seconds` + frontEndGraceSeconds the configured result
// is used. Without an ad screen an ad lasts headlessAdSeconds when that is 0 or more. A placement whose
// result is AdNotAvailable fails to load: it opens no ad screen and reports at the next Tick. Results reach their callbacks from Tick. Everything is written to the event log as "serviceSdk";
// custom events carry their own names, the SDK's own events are named "ad.*" and "native.*".
class LocalServiceSdk final : public IServiceSdk {
public:
    // `log` null: the log installed in Services at the time of each event.
    explicit LocalServiceSdk(ServiceSdkConfig config = {}, EventLog* log = nullptr);

    void ShowAd(const std::string& placement, AdResultCallback callback = {}) override;
    bool IsAdReady(const std::string& placement) override;
    bool IsAdScheduled(const std::string& placement, int oneBasedLevel) override;
    void CloseAd(const std::string& placement) override;

    void ShowNativeAd(const std::string& placement, const NativeAdRect& rect, float sizeFactor = 1.0f) override;
    void ShowNativeAdWhenReady(const std::string& placement, const NativeAdRect& rect) override;
    void HideNativeAd(const std::string& placement) override;
    bool IsNativeAdShowing(const std::string& placement) override;

    bool MaterialPackage() const override { return _materialPackage; }
    void SetMaterialPackage(bool on) override;
    bool TestPackage() const override { return _testPackage; }
    void SetTestPackage(bool on) override;
    std::string DistributionChannel() const override { return _config.distributionChannel; }
    std::string ProjectId() const override { return _config.projectId; }

    bool AnyAdShowing() const override;
    // The pages and the activity bridge are written to the event log with what a phone would open.
    void OpenPrivacyPolicy() override;
    void OpenUserAgreement() override;
    void OpenMoreGames() override;
    void OpenContact(const std::string& how) override;
    void CallActivityFunction(const std::string& name) override;
    bool SupportsExitDialog() const override { return _config.exitDialog; }
    void OpenExitDialog() override;

    void CustomEvent(const std::string& name) override;
    void CustomEvent(const std::string& name, const EventAttributes& attributes) override;

    void Tick(float unscaledSeconds) override;

    // Front end: called when a full-screen ad opens; open the ad screen and later call FinishAd.
    std::function<void(const std::string& placement)> onAdOpened;
    // Front end: the ad screen of `placement` ended, watched to the end or closed early.
    void FinishAd(const std::string& placement, bool watched);
    // Whether a full-screen ad of `placement` is on screen (the front end closes its screen when not).
    bool IsAdShowing(const std::string& placement) const;
    // Whether the game waits on the result of the `placement` ad on screen: a rewarded video; an
    // interstitial is shown without a callback.
    bool IsRewardedShowing(const std::string& placement) const;
    float AdSeconds(const std::string& placement) const { return _config.Placement(placement).seconds; }
    const std::map<std::string, NativeAdState>& NativeAds() const { return _nativeAds; }
    const ServiceSdkConfig& Config() const { return _config; }

private:
    struct ShownAd {
        std::string placement;
        AdResultCallback callback;
        double deadline = 0.0;
        bool ended = false;  // result known; delivered on the next Tick
        int result = AdWatched;
    };

    void End(ShownAd& ad, int result, const char* how);
    void Deliver(ShownAd& ad);
    void ShowNative(const std::string& placement, NativeAdState& state);
    EventLog& Log() const;

    ServiceSdkConfig _config;
    EventLog* _log = nullptr;
    double _now = 0.0;
    bool _materialPackage = false;
    bool _testPackage = false;
    std::vector<ShownAd> _shown;
    std::vector<ShownAd> _delivering;                 // reused so a quiet Tick allocates nothing
    std::map<std::string, double> _nextReadyAt;       // after an ad ends: its placement's reload
    std::map<std::string, NativeAdState> _nativeAds;
    bool _anyNativeWaiting = false;
};
