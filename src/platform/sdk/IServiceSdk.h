#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/sdk/EventAttributes.h"

// A native ad's place on screen in pixels: origin at the top-left corner, y down.
struct NativeAdRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The edition publisher's service SDK: its ad manager (full-screen ads by placement name, native ads in
// screen rectangles), two package flags and its own analytics (custom events). Main thread only; result
// callbacks arrive later from the SDK's Tick, never from inside the call that asked.
class IServiceSdk {
public:
    // Ad results: 0 means watched to the end and the reward is due; any other value means no reward.
    static constexpr int AdWatched = 0;
    static constexpr int AdClosedEarly = 1;
    static constexpr int AdNotAvailable = 2;  // not ready, or that placement is already on screen

    using AdResultCallback = std::function<void(int result, const std::map<std::string, std::string>& params)>;

    virtual ~IServiceSdk() = default;

    virtual void ShowAd(const std::string& placement, AdResultCallback callback = {}) = 0;
    virtual bool IsAdReady(const std::string& placement) = 0;
    // Whether the publisher's schedule wants `placement` shown at this one-based level.
    virtual bool IsAdScheduled(const std::string& placement, int oneBasedLevel) = 0;
    // Ends a shown full-screen ad as not watched and hides a native ad of that placement.
    virtual void CloseAd(const std::string& placement) = 0;

    // `sizeFactor` is the caller's height rate, kept with the rectangle; `rect` is already final.
    virtual void ShowNativeAd(const std::string& placement, const NativeAdRect& rect, float sizeFactor = 1.0f) = 0;
    // Shows the native ad as soon as the placement is ready (at once if it already is).
    virtual void ShowNativeAdWhenReady(const std::string& placement, const NativeAdRect& rect) = 0;
    virtual void HideNativeAd(const std::string& placement) = 0;
    virtual bool IsNativeAdShowing(const std::string& placement) = 0;

    virtual bool MaterialPackage() const = 0;
    virtual void SetMaterialPackage(bool on) = 0;
    virtual bool TestPackage() const = 0;
    virtual void SetTestPackage(bool on) = 0;
    virtual std::string DistributionChannel() const = 0;
    virtual std::string ProjectId() const = 0;

    // Whether any full-screen ad is on screen now (the game leaves the back key to the ad then).
    virtual bool AnyAdShowing() const { return false; }

    // The publisher's pages and its Android activity bridge.
    virtual void OpenPrivacyPolicy() {}
    virtual void OpenUserAgreement() {}
    virtual void OpenMoreGames() {}
    virtual void OpenContact(const std::string& how) { (void)how; }  // "qq", "mail"
    virtual void CallActivityFunction(const std::string& name) { (void)name; }
    // The pay service's own exit dialog, where the edition has one.
    virtual bool SupportsExitDialog() const { return false; }
    virtual void OpenExitDialog() {}

    virtual void CustomEvent(const std::string& name) = 0;
    virtual void CustomEvent(const std::string& name, const EventAttributes& attributes) = 0;

    // Real seconds of the frame just run; desktop implementations deliver their results from here.
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }
};
