#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/SdkEvent.h"

// The publisher's SDK: start-up events, its remote configuration and the level notifications. The game
// subscribes to both events before Initialize and relies on nothing else: the events may come in either
// order, the loaded one possibly never.
class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    SdkEvent<> onReady;                                // the SDK is up; the game may leave the first scene
    SdkEvent<bool, const std::string&> onLoaded;       // success flag, error value: remote configuration in

    virtual void Initialize() = 0;
    // The remote configuration's integer for `key`; `defaultValue` until it has loaded successfully.
    virtual int GetRemoteInt(const std::string& key, int defaultValue) = 0;

    // Level numbers are one-based. The callbacks are the SDK's acknowledgement; the game passes ones that
    // do nothing.
    virtual void LevelStarted(int64_t level) = 0;
    virtual void LevelCompleted(int64_t level, std::function<void()> callback) = 0;
    virtual void LevelFailed(int64_t level, std::function<void()> callback) = 0;

    // Real seconds of the frame just run; desktop implementations deliver their events from here.
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }
};
