#pragma once
#include <chrono>
#include <string>

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 none … 4 high, as the phone platforms number it
};

struct LocalNotification {
    std::string title;
    std::string body;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;  // wall-clock time at which it is shown
};

// The platform's local notifications: channels, notifications sent with a fire time, and cancelling the
// ones on display (notifications not yet shown stay scheduled).
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void Send(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void Tick(float unscaledSeconds) { (void)unscaledSeconds; }  // real seconds of the frame just run
};
