/*
 * Drives the local analytics SDK with a simulated clock and checks remote configuration and event
 * logging. WithGroup prepares a configuration with a one-second delay, and Advance ticks the log
 * and the SDK together in small frames. The last test needs no time: it makes calls and reads the
 * resulting attributes from the log.
 */
#include <gtest/gtest.h>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalAnalyticsSdk.h"

namespace {

// A power of two is exact in binary floating point, so 48 frames make exactly 0.75 and 16 more
// exactly 1.0. That lets the tests check readiness right at the delay.
constexpr float kFrame = 1.0f / 64.0f;

void Advance(EventLog& log, LocalAnalyticsSdk& sdk, float seconds) {
    // Runs whole frames, so a length that is not a multiple of kFrame is rounded up.
    for (float t = 0; t < seconds; t += kFrame) {
        log.Tick(kFrame);
        sdk.Tick(kFrame);
    }
}

AnalyticsConfig WithGroup(const char* group) {
    AnalyticsConfig config;
    config.remoteConfigDelay = 1.0f;
    config.remoteConfigs["control_g"] = group;
    return config;
}

TEST(AnalyticsSdkTest, RemoteConfigurationReadyAfterItsDelayFromInitialize) {
    EventLog log;
    LocalAnalyticsSdk sdk(WithGroup("a"), &log);
    Advance(log, sdk, 5.0f);  // time before Initialize does not count
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());

    sdk.Initialize();
    Advance(log, sdk, 0.75f);
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    // Until the configuration is ready even a known key gives the caller's fallback.
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("control_g", ""), "");
    Advance(log, sdk, 0.25f);
    EXPECT_TRUE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("control_g", ""), "a");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("missing", "zzz"), "zzz");
}

TEST(AnalyticsSdkTest, NeverReadyOutlastsTheLoadingTimeout) {
    EventLog log;
    AnalyticsConfig config = WithGroup("a");
    // Wins over the one-second delay that WithGroup has set.
    config.remoteConfigNever = true;
    LocalAnalyticsSdk sdk(config, &log);
    sdk.Initialize();
    Advance(log, sdk, 20.0f);  // the loading scene gives up after 8 s
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("control_g", ""), "");
}

TEST(AnalyticsSdkTest, DimensionAndProgressionEventsAreLogged) {
    EventLog log;
    LocalAnalyticsSdk sdk({}, &log);
    sdk.SetCustomDimension01("Control Group B");
    sdk.AddProgressionEvent(ProgressionStatus::Start, "Level 4");
    sdk.AddProgressionEvent(ProgressionStatus::Complete, "Level 4", 260);
    sdk.AddProgressionEvent(ProgressionStatus::Fail, "Level 5");
    EXPECT_EQ(sdk.CustomDimension01(), "Control Group B");

    const auto events = log.Recent();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].attributes, (EventAttributes{{"value", "Control Group B"}}));
    EXPECT_EQ(events[1].attributes, (EventAttributes{{"status", "Start"}, {"name", "Level 4"}}));
    EXPECT_EQ(events[2].attributes, (EventAttributes{{"status", "Complete"}, {"name", "Level 4"}, {"score", "260"}}));
    // Only the call that passed a score has that attribute; without one the key is left out rather
    // than written as zero.
    EXPECT_EQ(events[3].attributes, (EventAttributes{{"status", "Fail"}, {"name", "Level 5"}}));
}

}  // namespace
