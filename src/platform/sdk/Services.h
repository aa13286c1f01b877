#pragma once
#include <memory>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/IAnalyticsSdk.h"
#include "platform/sdk/IHaptics.h"
#include "platform/sdk/ILocalNotifications.h"
#include "platform/sdk/IPublisherSdk.h"
#include "platform/sdk/IServiceSdk.h"

struct ServicesConfig;

// Where the game finds the current outside services. Each accessor always returns a working service:
// until something is installed it is a local desktop implementation with default settings, logging to an
// in-memory event log. The program installs its services once at start (InstallLocals, or SetX with its
// own objects, which it keeps alive); tests install fakes and call Reset afterwards. Main thread only.
class Services {
public:
    static IPublisherSdk& Publisher();
    static IServiceSdk& ServiceSdk();
    static IAnalyticsSdk& Analytics();
    static IHaptics& Haptics();
    static ILocalNotifications& Notifications();
    static EventLog& Log();

    // Not owned; nullptr goes back to the default.
    static void SetPublisher(IPublisherSdk* publisher);
    static void SetServiceSdk(IServiceSdk* serviceSdk);
    static void SetAnalytics(IAnalyticsSdk* analytics);
    static void SetHaptics(IHaptics* haptics);
    static void SetNotifications(ILocalNotifications* notifications);
    static void SetLog(EventLog* log);

    // Replaces the three SDKs, haptics and notifications with local implementations built from `config`
    // and owned here; they log to whatever Log() is at the time of each event.
    static void InstallLocals(const ServicesConfig& config);
    // Back to the defaults: fresh local services with default settings and a fresh in-memory log.
    static void Reset();

    // Once per frame from the engine loop with the frame's real seconds: the log first (so events of this
    // frame carry its time), then every current service, which delivers its due events here.
    static void Tick(float unscaledSeconds);

private:
    struct State;
    static State& Current();
};
