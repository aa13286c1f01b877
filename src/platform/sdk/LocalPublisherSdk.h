#pragma once
#include <vector>

#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/ServicesConfig.h"

class EventLog;

// The publisher SDK on a desktop: after Initialize the ready and loaded events come from Tick after their
// configured delays (the smaller delay first; equal delays in the same frame: ready first), and remote
// ints come from the configuration once loaded. Everything is written to the event log as "publisherSdk".
class LocalPublisherSdk final : public IPublisherSdk {
public:
    // `log` null: the log installed in Services at the time of each event.
    explicit LocalPublisherSdk(PublisherConfig config = {}, EventLog* log = nullptr);

    void Initialize() override;
    int GetRemoteInt(const std::string& key, int defaultValue) override;
    void LevelStarted(int64_t level) override;
    void LevelCompleted(int64_t level, std::function<void()> callback) override;
    void LevelFailed(int64_t level, std::function<void()> callback) override;
    void Tick(float unscaledSeconds) override;

    bool IsInitialized() const { return _initialized; }
    bool IsReady() const { return _readySent; }
    bool IsLoaded() const { return _loadedSent; }
    const PublisherConfig& Config() const { return _config; }

private:
    void SendReady();
    void SendLoaded();
    EventLog& Log() const;

    PublisherConfig _config;
    EventLog* _log = nullptr;
    double _now = 0.0;
    double _initializedAt = 0.0;
    bool _initialized = false;
    bool _readySent = false;
    bool _loadedSent = false;
    // Acknowledgements run on the next Tick, as the SDK would answer later on the main thread.
    std::vector<std::function<void()>> _acknowledgements;
    std::vector<std::function<void()>> _running;
};
