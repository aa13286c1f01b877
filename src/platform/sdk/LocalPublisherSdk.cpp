/*
 * Plays the publisher's part on a clock that Tick advances. Tick first runs the acknowledgements
 * queued by LevelCompleted and LevelFailed, then sends ready and loaded once each when their
 * delays since Initialize have passed. Before Initialize neither event can come, though
 * acknowledgements still run.
 */
#include "LocalPublisherSdk.h"

#include <string>
#include <utility>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"

LocalPublisherSdk::LocalPublisherSdk(PublisherConfig config, EventLog* log) : _config(std::move(config)), _log(log) {}

EventLog& LocalPublisherSdk::Log() const { return _log ? *_log : Services::Log(); }

void LocalPublisherSdk::Initialize() {
    if (_initialized) {
        Log().Append("publisherSdk", "initialize_again");
        return;
    }
    _initialized = true;
    _initializedAt = _now;
    Log().Append("publisherSdk", "initialize");
}

int LocalPublisherSdk::GetRemoteInt(const std::string& key, int defaultValue) {
    // Configured values stay hidden until the loaded event has gone out, and for good when that
    // event reports failure.
    if (!_loadedSent || !_config.loadedSuccess) return defaultValue;
    const auto it = _config.remoteInts.find(key);
    return it == _config.remoteInts.end() ? defaultValue : it->second;
}

void LocalPublisherSdk::LevelStarted(int64_t level) {
    Log().Append("publisherSdk", "level_started", {{"level", std::to_string(level)}});
}

void LocalPublisherSdk::LevelCompleted(int64_t level, std::function<void()> callback) {
    Log().Append("publisherSdk", "level_completed", {{"level", std::to_string(level)}});
    if (callback) _acknowledgements.push_back(std::move(callback));
}

void LocalPublisherSdk::LevelFailed(int64_t level, std::function<void()> callback) {
    Log().Append("publisherSdk", "level_failed", {{"level", std::to_string(level)}});
    if (callback) _acknowledgements.push_back(std::move(callback));
}

void LocalPublisherSdk::Tick(float unscaledSeconds) {
    _now += unscaledSeconds;
    if (!_acknowledgements.empty()) {
        // Swapping empties the queue before the callbacks run, so one that reports another level
        // queues its answer for the next Tick instead of growing the vector being walked.
        _running.swap(_acknowledgements);
        for (auto& callback : _running) callback();
        _running.clear();
    }
    if (!_initialized) return;
    const double since = _now - _initializedAt;
    const bool readyDue = !_readySent && since >= _config.readyDelay;
    const bool loadedDue = !_loadedSent && !_config.loadedNever && since >= _config.loadedDelay;
    // Matters when one long frame passes both delays: with loaded at 1 and ready at 2, a first
    // Tick of 3 seconds still sends loaded first.
    if (loadedDue && _config.loadedDelay < _config.readyDelay) {
        SendLoaded();
        if (readyDue) SendReady();
        return;
    }
    if (readyDue) SendReady();
    if (loadedDue) SendLoaded();
}

void LocalPublisherSdk::SendReady() {
    _readySent = true;
    Log().Append("publisherSdk", "ready");
    onReady.Invoke();
}

void LocalPublisherSdk::SendLoaded() {
    // Set before the event goes out, so a handler that calls GetRemoteInt already gets the
    // configured values.
    _loadedSent = true;
    Log().Append("publisherSdk", "loaded",
                 {{"success", _config.loadedSuccess ? "true" : "false"}, {"error", _config.loadedError}});
    onLoaded.Invoke(_config.loadedSuccess, _config.loadedError);
}
