#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/sdk/ILocalNotifications.h"
#include <chrono>
#include <functional>

// Schedules one reminder for 15:00 local time of the next day, on each calendar day the game is opened.
// The last scheduling day is saved as the full date (yyyymmdd under "LAST_NOTIFICATION_DAY"), so a start
// on the same day of a later month still schedules.
class NotificationManager final : public Behaviour {
public:
    using Clock = std::chrono::system_clock;

    static inline bool thisSessionIGotNotiffication = false;
    // The wall clock; tests set their own.
    static inline std::function<Clock::time_point()> now = [] { return Clock::now(); };

    NotificationChannel defaultNotificationChannel{"default_channel", "default name", "For generic notifications", 4};

    static constexpr int kFireHour = 15;  // local time

    // The local date of `t` as yyyymmdd.
    static int DateKey(Clock::time_point t);
    // 15:00:00 local time of the day after `t` (the local date of t + 24 h).
    static Clock::time_point NextFireTime(Clock::time_point t);

protected:
    void Start() override;

private:
    void Schedule(Clock::time_point t);
};
