/*
 * Keeps sent notifications in one list, where the displayed flag separates the shown from the
 * scheduled and decides which of them each cancel call erases. Tick compares the waiting ones with
 * the clock, sets the flag, logs and then calls onDue. Channels sit in a separate map.
 */
#include "LocalNotifications.h"

#include <algorithm>
#include <ctime>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"

namespace {
std::string LocalTimeText(LocalNotifications::Clock::time_point t) {
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}", fmt::localtime(LocalNotifications::Clock::to_time_t(t)));
}
}  // namespace

LocalNotifications::LocalNotifications(EventLog* log) : _log(log) {}

EventLog& LocalNotifications::Log() const { return _log ? *_log : Services::Log(); }

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the earlier channel.
    _channels[channel.id] = channel;
    Log().Append("notifications", "register_channel", {{"id", channel.id}, {"name", channel.name}});
}

void LocalNotifications::CancelAllDisplayed() {
    std::erase_if(_notifications, [](const RecordedNotification& n) { return n.displayed; });
    Log().Append("notifications", "cancel_displayed");
}

void LocalNotifications::CancelAllScheduled() {
    std::erase_if(_notifications, [](const RecordedNotification& n) { return !n.displayed; });
    Log().Append("notifications", "cancel_scheduled");
}

void LocalNotifications::Send(const LocalNotification& notification, const std::string& channelId) {
    // An unregistered channel does not stop the notification; the log entry only notes it.
    _notifications.push_back({notification, channelId, false});
    Log().Append("notifications", "send",
                 {{"title", notification.title},
                  {"smallIcon", notification.smallIcon},
                  {"largeIcon", notification.largeIcon},
                  {"channel", channelId},
                  {"channelRegistered", _channels.contains(channelId) ? "true" : "false"},
                  {"fireTime", LocalTimeText(notification.fireTime)}});
}

void LocalNotifications::Tick(float) {
    if (_notifications.empty()) return;
    const Clock::time_point t = now();
    // The index and the size read afresh each pass allow onDue to call Send: a notification added
    // there is checked in this same Tick, against the same t.
    for (size_t i = 0; i < _notifications.size(); ++i) {
        RecordedNotification& n = _notifications[i];
        if (n.displayed || t < n.notification.fireTime) continue;
        n.displayed = true;
        Log().Append("notifications", "displayed", {{"title", n.notification.title}, {"channel", n.channelId}});
        // A copy: the handler may send the next notification and move the list.
        if (onDue) onDue(RecordedNotification(n));
    }
}
