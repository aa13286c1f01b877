/*
 * Plays the analytics service from a configuration and records its calls in the event log. Tick
 * alone moves time: it adds up frame seconds even before Initialize, and sets _ready once the
 * delay has run. From then on key lookups answer from the configuration instead of the caller's
 * default.
 */
#include "LocalAnalyticsSdk.h"

#include <utility>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"

LocalAnalyticsSdk::LocalAnalyticsSdk(AnalyticsConfig config, EventLog* log) : _config(std::move(config)), _log(log) {}

EventLog& LocalAnalyticsSdk::Log() const { return _log ? *_log : Services::Log(); }

const char* LocalAnalyticsSdk::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

void LocalAnalyticsSdk::Initialize() {
    // A repeated call is logged but must not move _initializedAt, which would restart the delay.
    if (_initialized) {
        Log().Append("analyticsSdk", "initialize_again");
        return;
    }
    _initialized = true;
    _initializedAt = _now;
    Log().Append("analyticsSdk", "initialize");
}

void LocalAnalyticsSdk::Tick(float unscaledSeconds) {
    _now += unscaledSeconds;
    if (!_initialized || _ready || _config.remoteConfigNever) return;
    // With Initialize at 2.0 and a delay of 1.5, the first Tick that brings _now to 3.5 or more
    // makes it ready.
    if (_now - _initializedAt >= _config.remoteConfigDelay) {
        _ready = true;
        Log().Append("analyticsSdk", "remote_config_ready");
    }
}

std::string LocalAnalyticsSdk::GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) {
    if (!_ready) return defaultValue;
    const auto it = _config.remoteConfigs.find(key);
    return it == _config.remoteConfigs.end() ? defaultValue : it->second;
}

void LocalAnalyticsSdk::SetCustomDimension01(const std::string& value) {
    _customDimension01 = value;
    Log().Append("analyticsSdk", "custom_dimension_01", {{"value", value}});
}

void LocalAnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& name) {
    Log().Append("analyticsSdk", "progression", {{"status", StatusName(status)}, {"name", name}});
}

void LocalAnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& name, int score) {
    Log().Append("analyticsSdk", "progression",
                 {{"status", StatusName(status)}, {"name", name}, {"score", std::to_string(score)}});
}
