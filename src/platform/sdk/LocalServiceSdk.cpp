/*
 * Simulates full-screen and native ads on a clock that Tick advances. ShowAd adds a record to
 * _shown; End marks it with a result when FinishAd, CloseAd or the deadline ends it; Tick then
 * moves ended records out, and Deliver starts the reload and calls back. Native ads keep one state
 * per placement, and Tick retries those that wait for readiness. The remaining calls change a flag
 * or just write to the event log.
 */
#include "LocalServiceSdk.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"

namespace {
const char* Bool(bool b) { return b ? "true" : "false"; }
}  // namespace

// The two flags are read from _config because the parameter has been moved from by then; this
// relies on _config being declared before them in the class. The setters change only these copies,
// so Config() keeps the starting values.
LocalServiceSdk::LocalServiceSdk(ServiceSdkConfig config, EventLog* log)
    : _config(std::move(config)),
      _log(log),
      _materialPackage(_config.materialPackage),
      _testPackage(_config.testPackage) {}

EventLog& LocalServiceSdk::Log() const { return _log ? *_log : Services::Log(); }

void LocalServiceSdk::ShowAd(const std::string& placement, AdResultCallback callback) {
    Log().Append("serviceSdk", "ad.show", {{"placement", placement}});
    const AdPlacementConfig& cfg = _config.Placement(placement);
    // A refused ad is queued as already ended, so its callback still comes from Tick and not from
    // inside ShowAd. Asking for a placement that is already on screen ends up here too, since
    // IsAdReady is false for it.
    if (!IsAdReady(placement) || cfg.result == AdNotAvailable) {
        if (IsAdReady(placement)) Log().Append("serviceSdk", "ad.load_failed", {{"placement", placement}});
        _shown.push_back({placement, std::move(callback), _now, true, AdNotAvailable});
        return;
    }
    const float headless = _config.headlessAdSeconds >= 0.0f ? _config.headlessAdSeconds : cfg.seconds;
    // With seconds 5 and a grace of 2, a front end has 7 seconds to call FinishAd. Without one the
    // ad lasts 5 seconds if headlessAdSeconds is negative, and ends at the next Tick if it is 0.
    const double wait = onAdOpened ? cfg.seconds + _config.frontEndGraceSeconds : headless;
    _shown.push_back({placement, std::move(callback), _now + wait, false, cfg.result});
    // Called after the record is stored, so a handler that asks IsAdShowing or calls FinishAd at
    // once finds the ad.
    if (onAdOpened) onAdOpened(placement);
}

bool LocalServiceSdk::IsAdReady(const std::string& placement) {
    const AdPlacementConfig& cfg = _config.Placement(placement);
    // readyAfter counts from the creation of this object, when the clock starts at 0. Refusing a
    // placement that is showing keeps at most one unfinished record per placement.
    if (!cfg.ready || _now < cfg.readyAfter || IsAdShowing(placement)) return false;
    const auto reload = _nextReadyAt.find(placement);
    return reload == _nextReadyAt.end() || _now >= reload->second;
}

// Looks at the schedule alone; whether an ad could be shown now is a separate question for
// IsAdReady.
bool LocalServiceSdk::IsAdScheduled(const std::string& placement, int oneBasedLevel) {
    return _config.Placement(placement).schedule.Includes(oneBasedLevel);
}

bool LocalServiceSdk::IsAdShowing(const std::string& placement) const {
    return std::any_of(_shown.begin(), _shown.end(),
                       [&](const ShownAd& ad) { return !ad.ended && ad.placement == placement; });
}

bool LocalServiceSdk::IsRewardedShowing(const std::string& placement) const {
    return std::any_of(_shown.begin(), _shown.end(),
                       [&](const ShownAd& ad) { return !ad.ended && ad.placement == placement && ad.callback; });
}

// A call that comes after the deadline has ended the ad, or a second call for the same ad, finds
// no unfinished record and changes nothing.
void LocalServiceSdk::FinishAd(const std::string& placement, bool watched) {
    for (ShownAd& ad : _shown) {
        if (!ad.ended && ad.placement == placement) {
            End(ad, watched ? AdWatched : AdClosedEarly, watched ? "watched" : "closed");
            return;
        }
    }
}

void LocalServiceSdk::CloseAd(const std::string& placement) {
    Log().Append("serviceSdk", "ad.close", {{"placement", placement}});
    for (ShownAd& ad : _shown) {
        if (!ad.ended && ad.placement == placement) End(ad, AdClosedEarly, "closed by game");
    }
    const auto native = _nativeAds.find(placement);
    // A native ad under the same name is hidden as well, and a pending wait is cancelled. The
    // check keeps native.hide out of the log when there is nothing to hide.
    if (native != _nativeAds.end() && (native->second.showing || native->second.waitingForReady)) {
        HideNativeAd(placement);
    }
}

// Only marks the record and leaves it in _shown, so callers may use this while looping over the
// vector. Tick removes it and reports the result.
void LocalServiceSdk::End(ShownAd& ad, int result, const char* how) {
    ad.ended = true;
    ad.result = result;
    Log().Append("serviceSdk", "ad.end", {{"placement", ad.placement}, {"how", how}});
}

void LocalServiceSdk::Tick(float unscaledSeconds) {
    _now += unscaledSeconds;
    // Deadlines are checked before the collection below, so an ad that plays out in this Tick is
    // also delivered in it.
    for (ShownAd& ad : _shown) {
        if (!ad.ended && _now >= ad.deadline) End(ad, ad.result, "played out");
    }
    if (std::any_of(_shown.begin(), _shown.end(), [](const ShownAd& ad) { return ad.ended; })) {
        // Taken out first: a callback may show the next ad.
        for (ShownAd& ad : _shown) {
            if (ad.ended) _delivering.push_back(std::move(ad));
        }
        // Moving a record leaves its ended flag as it was, so the emptied records are still found
        // and erased here.
        std::erase_if(_shown, [](const ShownAd& ad) { return ad.ended; });
        for (ShownAd& ad : _delivering) Deliver(ad);
        _delivering.clear();
    }
    if (_anyNativeWaiting) {
        // Cleared first and set again by a placement that is still not ready, so the map is walked
        // only while something may be waiting. After a wait is cancelled, one more walk clears the
        // flag.
        _anyNativeWaiting = false;
        for (auto& [placement, state] : _nativeAds) {
            if (!state.waitingForReady) continue;
            if (IsAdReady(placement)) {
                ShowNative(placement, state);
            } else {
                _anyNativeWaiting = true;
            }
        }
    }
}

void LocalServiceSdk::Deliver(ShownAd& ad) {
    // The reload runs from delivery, not from the moment the ad ended: delivered at 12 with
    // reloadSeconds 30, the placement is ready again at 42. It is set before the callback, so a
    // callback that checks IsAdReady sees it. An ad that was not available starts no reload.
    if (ad.result != AdNotAvailable) _nextReadyAt[ad.placement] = _now + _config.Placement(ad.placement).reloadSeconds;
    Log().Append("serviceSdk", "ad.result", {{"placement", ad.placement}, {"result", std::to_string(ad.result)}});
    if (!ad.callback) return;
    const std::map<std::string, std::string> params{{"placement", ad.placement}};
    ad.callback(ad.result, params);
}

// Tries once and does not wait: if the placement is not ready, an earlier wait is dropped and a
// native ad already showing there is taken down. Showing a native ad starts no reload and does not
// affect IsAdReady.
void LocalServiceSdk::ShowNativeAd(const std::string& placement, const NativeAdRect& rect, float sizeFactor) {
    NativeAdState& state = _nativeAds[placement];
    state.rect = rect;
    state.sizeFactor = sizeFactor;
    state.waitingForReady = false;
    if (IsAdReady(placement)) {
        ShowNative(placement, state);
    } else {
        state.showing = false;
        Log().Append("serviceSdk", "native.not_ready", {{"placement", placement}});
    }
}

// Repeated calls while waiting just replace the rectangle, and the latest one is used when Tick
// finds the placement ready. The size factor goes back to 1 here.
void LocalServiceSdk::ShowNativeAdWhenReady(const std::string& placement, const NativeAdRect& rect) {
    NativeAdState& state = _nativeAds[placement];
    state.rect = rect;
    state.sizeFactor = 1.0f;
    if (IsAdReady(placement)) {
        state.waitingForReady = false;
        ShowNative(placement, state);
        return;
    }
    state.showing = false;
    state.waitingForReady = true;
    _anyNativeWaiting = true;
    Log().Append("serviceSdk", "native.wait", {{"placement", placement}});
}

void LocalServiceSdk::ShowNative(const std::string& placement, NativeAdState& state) {
    state.showing = true;
    state.waitingForReady = false;
    Log().Append("serviceSdk", "native.show",
                 {{"placement", placement},
                  {"x", fmt::format("{}", state.rect.x)},
                  {"y", fmt::format("{}", state.rect.y)},
                  {"width", fmt::format("{}", state.rect.width)},
                  {"height", fmt::format("{}", state.rect.height)},
                  {"sizeFactor", fmt::format("{}", state.sizeFactor)}});
}

void LocalServiceSdk::HideNativeAd(const std::string& placement) {
    // Uses find so that hiding a placement that was never asked for adds no entry. A known entry
    // stays in the map with its last rectangle, only marked as hidden.
    const auto it = _nativeAds.find(placement);
    const bool wasShowing = it != _nativeAds.end() && it->second.showing;
    if (it != _nativeAds.end()) {
        it->second.showing = false;
        it->second.waitingForReady = false;
    }
    Log().Append("serviceSdk", "native.hide", {{"placement", placement}, {"wasShowing", Bool(wasShowing)}});
}

bool LocalServiceSdk::IsNativeAdShowing(const std::string& placement) {
    const auto it = _nativeAds.find(placement);
    return it != _nativeAds.end() && it->second.showing;
}

void LocalServiceSdk::SetMaterialPackage(bool on) {
    _materialPackage = on;
    Log().Append("serviceSdk", "flag.materialPackage", {{"value", Bool(on)}});
}

void LocalServiceSdk::SetTestPackage(bool on) {
    _testPackage = on;
    Log().Append("serviceSdk", "flag.testPackage", {{"value", Bool(on)}});
}

// Native ads do not count, nor do full-screen ads that have ended and still wait for delivery.
bool LocalServiceSdk::AnyAdShowing() const {
    return std::any_of(_shown.begin(), _shown.end(), [](const ShownAd& ad) { return !ad.ended; });
}

void LocalServiceSdk::OpenPrivacyPolicy() { Log().Append("serviceSdk", "open.privacy", {{"url", _config.privacyUrl}}); }
void LocalServiceSdk::OpenUserAgreement() { Log().Append("serviceSdk", "open.agreement", {{"url", _config.agreementUrl}}); }
void LocalServiceSdk::OpenMoreGames() { Log().Append("serviceSdk", "open.more_games", {{"url", _config.moreGamesUrl}}); }

void LocalServiceSdk::OpenContact(const std::string& how) { Log().Append("serviceSdk", "open.contact", {{"how", how}}); }

void LocalServiceSdk::CallActivityFunction(const std::string& name) {
    Log().Append("serviceSdk", "activity.call", {{"function", name}});
}

void LocalServiceSdk::OpenExitDialog() { Log().Append("serviceSdk", "exit_dialog.open"); }

void LocalServiceSdk::CustomEvent(const std::string& name) { Log().Append("serviceSdk", name); }

void LocalServiceSdk::CustomEvent(const std::string& name, const EventAttributes& attributes) {
    Log().Append("serviceSdk", name, attributes);
}
