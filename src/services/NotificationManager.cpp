/*
 * Sends the next reminder when the game starts, unless the session flag is set or today's date is
 * already saved. Start compares dates through DateKey, and Schedule sets the flag and sends a
 * reminder timed by NextFireTime.
 */
#include "NotificationManager.h"
#include "flow/SaveKeys.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include <ctime>

namespace {
std::tm LocalTime(NotificationManager::Clock::time_point t) {
    const std::time_t seconds = NotificationManager::Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}
}  // namespace

int NotificationManager::DateKey(Clock::time_point t) {
    const std::tm d = LocalTime(t);
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 arrives as 124, 2, 5 and gives
    // 20240000 + 300 + 5 = 20240305.
    return (d.tm_year + 1900) * 10000 + (d.tm_mon + 1) * 100 + d.tm_mday;
}

NotificationManager::Clock::time_point NotificationManager::NextFireTime(Clock::time_point t) {
    // The day is added before the split into fields, so month and year ends carry over: 31 January
    // 09:00 becomes 1 February, then 15:00 that day.
    std::tm d = LocalTime(t + std::chrono::hours(24));
    d.tm_hour = kFireHour;
    d.tm_min = 0;
    d.tm_sec = 0;
    d.tm_isdst = -1;  // whatever daylight saving holds on that day
    return Clock::from_time_t(std::mktime(&d));
}

void NotificationManager::Start() {
    if (thisSessionIGotNotiffication) return;
    // Read once, so the date key and the fire time agree even at midnight.
    const Clock::time_point t = now();
    const int today = DateKey(t);
    if (PlayerPrefs::GetInt(SaveKeys::NOTIFICATION_SET, 0) == 0) {
        Schedule(t);
        PlayerPrefs::SetInt(SaveKeys::NOTIFICATION_SET, 1);
    } else if (PlayerPrefs::GetInt(SaveKeys::LAST_NOTIFICATION_DAY, 0) != today) {
        Schedule(t);
    }
    PlayerPrefs::SetInt(SaveKeys::LAST_NOTIFICATION_DAY, today);
}

void NotificationManager::Schedule(Clock::time_point t) {
    thisSessionIGotNotiffication = true;
    LocalNotification reminder;
    reminder.title = "We miss you! \xF0\x9F\xA5\xBA";  // the pleading face
    reminder.smallIcon = "Icon_1";
    reminder.largeIcon = "Icon_0";
    reminder.fireTime = NextFireTime(t);
    ILocalNotifications& notifications = Services::Notifications();
    notifications.RegisterChannel(defaultNotificationChannel);
    notifications.CancelAllDisplayed();
    notifications.Send(reminder, defaultNotificationChannel.id);
}
