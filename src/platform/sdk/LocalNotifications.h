#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/ILocalNotifications.h"

class EventLog;

struct RecordedNotification {
    LocalNotification notification;
    std::string channelId;
    bool displayed = false;  // its fire time has passed while the program ran
};

// Records channels and notifications. Tick marks a notification displayed once the wall clock reaches its
// fire time and hands it to `onDue`, where a front end shows a desktop notification. Written to the event
// log as "notifications".
class LocalNotifications final : public ILocalNotifications {
public:
    using Clock = std::chrono::system_clock;

    explicit LocalNotifications(EventLog* log = nullptr);  // `log` null: the log installed in Services

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    void Send(const LocalNotification& notification, const std::string& channelId) override;
    void Tick(float unscaledSeconds) override;

    const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }
    const std::vector<RecordedNotification>& Notifications() const { return _notifications; }

    std::function<void(const RecordedNotification&)> onDue;
    std::function<Clock::time_point()> now = [] { return Clock::now(); };  // tests set their own clock

private:
    EventLog& Log() const;

    EventLog* _log = nullptr;
    std::map<std::string, NotificationChannel> _channels;
    std::vector<RecordedNotification> _notifications;
};
