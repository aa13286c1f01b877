/*
 * Keeps an owned local object and an optional outside pointer for each service and the log, in one
 * State shared by all the static methods. Accessors prefer the pointer; InstallLocals replaces the
 * owned services and clears their pointers, and Reset starts over. Tick drives whichever objects
 * are current.
 */
#include "Services.h"

#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalPublisherSdk.h"
#include "platform/sdk/LocalServiceSdk.h"
#include "platform/sdk/ServicesConfig.h"

// The owned pointers are filled from the start and are only ever replaced by new objects, which
// lets the accessors dereference them without a check.
struct Services::State {
    // Owned locals: the defaults, or those made by InstallLocals.
    std::unique_ptr<EventLog> ownLog = std::make_unique<EventLog>();
    std::unique_ptr<IPublisherSdk> ownPublisher = std::make_unique<LocalPublisherSdk>();
    std::unique_ptr<IServiceSdk> ownServiceSdk = std::make_unique<LocalServiceSdk>();
    std::unique_ptr<IAnalyticsSdk> ownAnalytics = std::make_unique<LocalAnalyticsSdk>();
    std::unique_ptr<IHaptics> ownHaptics = std::make_unique<LocalHaptics>();
    std::unique_ptr<ILocalNotifications> ownNotifications = std::make_unique<LocalNotifications>();

    // Installed from outside; nullptr means the owned one.
    EventLog* log = nullptr;
    IPublisherSdk* publisher = nullptr;
    IServiceSdk* serviceSdk = nullptr;
    IAnalyticsSdk* analytics = nullptr;
    IHaptics* haptics = nullptr;
    ILocalNotifications* notifications = nullptr;
};

// A local static is built at the first call, so the defaults exist whenever an accessor is used,
// even during static initialisation elsewhere.
Services::State& Services::Current() {
    static State state;
    return state;
}

IPublisherSdk& Services::Publisher() {
    State& s = Current();
    return s.publisher ? *s.publisher : *s.ownPublisher;
}
IServiceSdk& Services::ServiceSdk() {
    State& s = Current();
    return s.serviceSdk ? *s.serviceSdk : *s.ownServiceSdk;
}
IAnalyticsSdk& Services::Analytics() {
    State& s = Current();
    return s.analytics ? *s.analytics : *s.ownAnalytics;
}
IHaptics& Services::Haptics() {
    State& s = Current();
    return s.haptics ? *s.haptics : *s.ownHaptics;
}
ILocalNotifications& Services::Notifications() {
    State& s = Current();
    return s.notifications ? *s.notifications : *s.ownNotifications;
}
EventLog& Services::Log() {
    State& s = Current();
    return s.log ? *s.log : *s.ownLog;
}

void Services::SetPublisher(IPublisherSdk* publisher) { Current().publisher = publisher; }
void Services::SetServiceSdk(IServiceSdk* serviceSdk) { Current().serviceSdk = serviceSdk; }
void Services::SetAnalytics(IAnalyticsSdk* analytics) { Current().analytics = analytics; }
void Services::SetHaptics(IHaptics* haptics) { Current().haptics = haptics; }
void Services::SetNotifications(ILocalNotifications* notifications) { Current().notifications = notifications; }
void Services::SetLog(EventLog* log) { Current().log = log; }

// Destroys the previous owned services together with their subscribers and pending callbacks, so
// take references and subscribe after this call. The log is left as it is, including one set with
// SetLog.
void Services::InstallLocals(const ServicesConfig& config) {
    State& s = Current();
    s.ownPublisher = std::make_unique<LocalPublisherSdk>(config.publisher);
    s.ownServiceSdk = std::make_unique<LocalServiceSdk>(config.serviceSdk);
    s.ownAnalytics = std::make_unique<LocalAnalyticsSdk>(config.analytics);
    s.ownHaptics = std::make_unique<LocalHaptics>();
    s.ownNotifications = std::make_unique<LocalNotifications>();
    s.publisher = nullptr;
    s.serviceSdk = nullptr;
    s.analytics = nullptr;
    s.haptics = nullptr;
    s.notifications = nullptr;
}

void Services::Reset() {
    State& s = Current();
    // The fresh State also clears the outside pointers, the log's included, without deleting the
    // objects they point to.
    s = State{};
}

// Each accessor is asked at its turn, so a service installed by an earlier callback in this frame
// is already ticked. A callback must not call InstallLocals or Reset while an owned service is
// ticking, as that would destroy the running object.
void Services::Tick(float unscaledSeconds) {
    Log().Tick(unscaledSeconds);
    Publisher().Tick(unscaledSeconds);
    ServiceSdk().Tick(unscaledSeconds);
    Analytics().Tick(unscaledSeconds);
    Haptics().Tick(unscaledSeconds);
    Notifications().Tick(unscaledSeconds);
}
