/*
 * Simulates app starts at chosen local times and checks which reminder a NotificationManager
 * schedules. StartAt freezes the manager's clock, builds a scene with one manager, runs a frame
 * and returns the send lines found in the event log. The saved preferences outlast these starts
 * while the engine and the session flag are reset, so the order of the starts matters. The second
 * test skips the log and inspects the notification list directly.
 */
#include "ServicesFixture.h"
#include "flow/SaveKeys.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalNotifications.h"
#include "services/NotificationManager.h"
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Clock = NotificationManager::Clock;

Clock::time_point Local(int year, int month, int day, int hour, int minute) {
    std::tm d{};
    d.tm_year = year - 1900;
    d.tm_mon = month - 1;
    d.tm_mday = day;
    d.tm_hour = hour;
    d.tm_min = minute;
    // -1 lets mktime decide whether daylight saving applies on that date, so the hour passed in
    // stays the wall-clock hour.
    d.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&d));
}

// Each start is a fresh process on a store kept between them; the reminders land in the data folder's
// event log, which the test reads back.
class NotificationManagerTest : public ServicesTest {
protected:
    fs::path dataDir = fs::temp_directory_path() / ("skein-notify-" + std::to_string(::getpid()));

    void SetUp() override {
        ServicesTest::SetUp();
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        // The clock is a static, so a time frozen by StartAt would carry over into later tests.
        NotificationManager::now = [] { return Clock::now(); };
        ServicesTest::TearDown();
        fs::remove_all(dataDir);
    }

    // The "send" lines this start wrote to the event log in the data folder.
    std::vector<std::string> StartAt(Clock::time_point when) {
        ResetEngine();
        // A static survives ResetEngine's caller within one test process, so it is cleared by hand
        // to imitate a new process.
        NotificationManager::thisSessionIGotNotiffication = false;
        NotificationManager::now = [when] { return when; };
        std::vector<std::string> sent;
        {
            EventLog log(dataDir / "events.jsonl");
            LocalNotifications notifications(&log);
            Services::SetNotifications(&notifications);
            Build([] { GameObject::Create("NotificationManager")->AddComponent<NotificationManager>(); });
            Frames(1);
            // The pointer is dropped while the object still exists; both locals end with this
            // block, before the file is read.
            Services::SetNotifications(nullptr);
        }
        // If no log file exists, getline fails at once and the start counts as having sent
        // nothing.
        std::ifstream in(dataDir / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"send\"") != std::string::npos) sent.push_back(line);
        }
        // Removed so that the next start finds just its own lines.
        fs::remove(dataDir / "events.jsonl");
        return sent;
    }
};
}  // namespace

TEST_F(NotificationManagerTest, OneReminderPerCalendarDayForTheNextDayAtThree) {
    struct Start {
        const char* what;
        Clock::time_point at;
        const char* fireTime;  // nullptr: nothing scheduled
    };
    // The rows run in order on one store. The second expects nothing because the first already
    // scheduled that day; the third has the same day number, 5, so a check on the day of the month
    // alone would wrongly skip it.
    const Start starts[] = {
        {"first start", Local(2024, 3, 5, 10, 0), "2024-03-06T15:00:00"},
        {"again that day", Local(2024, 3, 5, 21, 0), nullptr},
        {"a month later, same day of the month", Local(2024, 4, 5, 9, 0), "2024-04-06T15:00:00"},
        {"late in the evening", Local(2024, 4, 9, 23, 30), "2024-04-10T15:00:00"},
        {"across the month end", Local(2024, 4, 30, 8, 0), "2024-05-01T15:00:00"},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        const std::vector<std::string> sent = StartAt(s.at);
        if (s.fireTime == nullptr) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].find(std::string("\"fireTime\":\"") + s.fireTime + "\""), std::string::npos) << sent[0];
        EXPECT_NE(sent[0].find("\"channel\":\"default_channel\""), std::string::npos);
        EXPECT_NE(sent[0].find("\"channelRegistered\":\"true\""), std::string::npos);
        EXPECT_NE(sent[0].find("\"smallIcon\":\"Icon_1\""), std::string::npos);
        EXPECT_NE(sent[0].find("\"largeIcon\":\"Icon_0\""), std::string::npos);
        EXPECT_NE(sent[0].find("We miss you! \xF0\x9F\xA5\xBA"), std::string::npos);
    }
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::NOTIFICATION_SET, 0), 1);
}

TEST_F(NotificationManagerTest, OnlyRemindersOnDisplayAreCancelled) {
    LocalNotifications notifications;
    Services::SetNotifications(&notifications);
    const Clock::time_point start = Local(2024, 6, 1, 12, 0);
    notifications.now = [start] { return start; };
    LocalNotification shown, pending;
    // One fire time lies an hour behind the frozen clock and one an hour ahead, so the tick below
    // can present just the first.
    shown.fireTime = start - std::chrono::hours(1);
    pending.fireTime = start + std::chrono::hours(1);
    notifications.Send(shown, "default_channel");
    notifications.Send(pending, "default_channel");
    notifications.Tick(0.0f);  // the first is now on display
    NotificationManager::thisSessionIGotNotiffication = false;
    NotificationManager::now = [start] { return start; };
    Build([] { GameObject::Create("NotificationManager")->AddComponent<NotificationManager>(); });
    Frames(1);
    // Two sent by hand plus one from the manager make three; cancelling the displayed one leaves
    // two, the pending one in front.
    ASSERT_EQ(notifications.Notifications().size(), 2u) << "the pending one and the new one";
    EXPECT_EQ(notifications.Notifications()[0].notification.fireTime, pending.fireTime);
    Services::SetNotifications(nullptr);
}
