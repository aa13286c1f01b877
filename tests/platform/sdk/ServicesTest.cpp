/*
 * Checks Services, the static access point for the publisher, ads, analytics, haptics,
 * notifications and the event log, and then the local haptics and notifications on their own.
 * Services works with built-in defaults until something is installed, and its Tick drives both the
 * installed services and the log's clock. That state outlives a single test, so the fixture resets
 * it each time. The haptics and notifications tests build their objects directly and don't touch
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/sdk/LocalHaptics.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/ServicesConfig.h"

namespace {

class ServicesTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT. The test's local objects are already destroyed by then, so
    // Reset must drop pointers to them without using them.
    void TearDown() override { Services::Reset(); }
};

// Stands in for a real publisher and records what reaches it. It answers 42 whatever the fallback
// is, so a test can tell its answers from those of the default service.
class FakePublisher final : public IPublisherSdk {
public:
    void Initialize() override { ++initialized; }
    int GetRemoteInt(const std::string&, int) override { return 42; }
    void LevelStarted(int64_t) override {}
    void LevelCompleted(int64_t, std::function<void()>) override {}
    void LevelFailed(int64_t, std::function<void()>) override {}
    void Tick(float unscaledSeconds) override { ticked += unscaledSeconds; }
    int initialized = 0;
    float ticked = 0.0f;
};

TEST_F(ServicesTest, DefaultsWorkWithNothingInstalled) {
    bool ready = false;
    int adResult = -1;
    Services::Publisher().onReady.Subscribe([&] { ready = true; });
    Services::Publisher().Initialize();
    Services::ServiceSdk().ShowAd("level_win_mfzs", [&](int result, const auto&) { adResult = result; });
    Services::Analytics().Initialize();
    Services::Haptics().Pulse(1);
    Services::Notifications().CancelAllDisplayed();
    // 600 frames make 10 s, enough for the default delays and the ad to run out.
    for (int i = 0; i < 600; ++i) Services::Tick(1.0f / 60.0f);

    EXPECT_TRUE(ready);
    EXPECT_EQ(adResult, IServiceSdk::AdWatched);
    EXPECT_TRUE(Services::Analytics().IsRemoteConfigsReady());
    EXPECT_EQ(Services::Publisher().GetRemoteInt("NewAdditions", 1), 1);  // nothing configured
    EXPECT_GE(Services::Log().Recent().size(), 6u);
    // 1/60 has no exact binary form, so 600 additions give only nearly 10.
    EXPECT_NEAR(Services::Log().Now(), 10.0, 1e-3);
}

TEST_F(ServicesTest, InstalledServicesAreUsedAndTickedUntilUninstalled) {
    FakePublisher fake;
    EventLog log;
    // Services gets a plain address and the fake stays owned by the test.
    Services::SetPublisher(&fake);
    Services::SetLog(&log);
    Services::Publisher().Initialize();
    Services::Tick(0.5f);
    EXPECT_EQ(fake.initialized, 1);
    EXPECT_EQ(fake.ticked, 0.5f);
    EXPECT_EQ(Services::Publisher().GetRemoteInt("NewAdditions", 1), 42);

    Services::ServiceSdk().CustomEvent("probe");  // the default services log to whatever log is installed now
    ASSERT_EQ(log.Recent().size(), 1u);
    // The time 0.5 shows that Services::Tick also moved the clock of the installed log.
    EXPECT_EQ(log.Recent()[0].t, 0.5);

    // Null brings back the default publisher, which has no remote values and so returns the
    // fallback 1 again.
    Services::SetPublisher(nullptr);
    EXPECT_EQ(Services::Publisher().GetRemoteInt("NewAdditions", 1), 1);
}

TEST_F(ServicesTest, InstallLocalsUsesTheConfiguration) {
    ServicesConfig config;
    config.publisher.readyDelay = 0.0f;
    config.publisher.loadedDelay = 0.0f;
    config.publisher.remoteInts["NewAdditions"] = 2;
    config.serviceSdk.materialPackage = true;
    Services::InstallLocals(config);
    Services::Publisher().Initialize();
    // With both delays at 0, a single tick is enough for the remote values to load.
    Services::Tick(0.1f);
    EXPECT_EQ(Services::Publisher().GetRemoteInt("NewAdditions", 1), 2);
    EXPECT_TRUE(Services::ServiceSdk().MaterialPackage());
}

TEST(LocalHapticsTest, PulsesAreRecordedWithTheirTime) {
    EventLog log;
    LocalHaptics haptics(&log);
    std::vector<int> rumble;
    // Called from inside Pulse: no tick follows the last pulse, yet its strength is in the list.
    haptics.onPulse = [&](int strength) { rumble.push_back(strength); };
    haptics.Pulse(1);
    // The haptics keep their own clock. The log isn't ticked in this test, so the 0.5 below can't
    // come from it.
    haptics.Tick(0.5f);
    haptics.Pulse(3);
    ASSERT_EQ(haptics.Pulses().size(), 2u);
    EXPECT_EQ(haptics.Pulses()[1].t, 0.5);
    EXPECT_EQ(haptics.Pulses()[1].strength, 3);
    EXPECT_EQ(rumble, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Recent().empty()) << "a pulse per pickup would flood the event log";
}

TEST(LocalHapticsTest, KeepsOnlyTheNewestPulses) {
    // The log may be null, and the second argument limits how many pulses are kept.
    LocalHaptics haptics(nullptr, 4);
    for (int i = 0; i < 10; ++i) haptics.Pulse(i);
    // An upper bound and not an exact count, so old pulses may also be dropped several at a time.
    ASSERT_LE(haptics.Pulses().size(), 4u);
    EXPECT_EQ(haptics.Pulses().back().strength, 9);
}

TEST(LocalNotificationsTest, DueNotificationsAreDisplayedAndOnlyThoseAreCancelled) {
    using namespace std::chrono_literals;
    EventLog log;
    LocalNotifications notifications(&log);
    LocalNotifications::Clock::time_point now = LocalNotifications::Clock::now();
    // Replaces the system clock with a variable captured by reference, so moving it forward by
    // hours needs no waiting.
    notifications.now = [&] { return now; };
    std::vector<std::string> shown;
    notifications.onDue = [&](const RecordedNotification& n) { shown.push_back(n.notification.title); };

    notifications.RegisterChannel({"default_channel", "default name", "For generic notifications", 4});
    notifications.Send({"soon", "", "Icon_1", "Icon_0", now + 1h}, "default_channel");
    notifications.Send({"tomorrow", "", "Icon_1", "Icon_0", now + 24h}, "default_channel");
    notifications.Tick(0.016f);
    EXPECT_TRUE(shown.empty());

    // Past the first notification's 1 h but well short of the second one's 24 h.
    now += 2h;
    notifications.Tick(0.016f);
    // The first one is still due on this second tick, and must not be displayed again.
    notifications.Tick(0.016f);
    EXPECT_EQ(shown, std::vector<std::string>{"soon"});  // once

    // Removes "soon", which was displayed, and leaves "tomorrow" waiting for its time.
    notifications.CancelAllDisplayed();
    ASSERT_EQ(notifications.Notifications().size(), 1u);
    EXPECT_EQ(notifications.Notifications()[0].notification.title, "tomorrow");
    EXPECT_EQ(notifications.Channels().at("default_channel").importance, 4);
}

}  // namespace
