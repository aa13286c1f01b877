#pragma once
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/ServicesConfig.h"

class EventLog;

// The analytics SDK on a desktop: the remote configuration becomes ready on the first Tick at least
// remoteConfigDelay seconds after Initialize (never with remoteConfigNever) and then answers from the
// configuration. Events are written to the event log as "analyticsSdk".
class LocalAnalyticsSdk final : public IAnalyticsSdk {
public:
    // `log` null: the log installed in Services at the time of each event.
    explicit LocalAnalyticsSdk(AnalyticsConfig config = {}, EventLog* log = nullptr);

    void Initialize() override;
    bool IsRemoteConfigsReady() override { return _ready; }
    std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) override;
    void SetCustomDimension01(const std::string& value) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& name) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& name, int score) override;
    void Tick(float unscaledSeconds) override;

    bool IsInitialized() const { return _initialized; }
    const std::string& CustomDimension01() const { return _customDimension01; }  // empty until set

    static const char* StatusName(ProgressionStatus status);  // "Start", "Complete", "Fail"

private:
    EventLog& Log() const;

    AnalyticsConfig _config;
    EventLog* _log = nullptr;
    double _now = 0.0;
    double _initializedAt = 0.0;
    bool _initialized = false;
    bool _ready = false;
    std::string _customDimension01;
};
