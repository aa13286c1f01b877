#pragma once
#include <string>

enum class ProgressionStatus { Start, Complete, Fail };

// The analytics SDK: its remote configuration (which decides the A/B group), one custom dimension and
// level progression events. The remote configuration may never become ready; callers wait with their own
// timeout.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual bool IsRemoteConfigsReady() = 0;
    // The remote value for `key`; `defaultValue` while not ready or when the key is absent.
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetCustomDimension01(const std::string& value) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& name, int score) = 0;

    // Real seconds of the frame just run.
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }
};
