/*
 * Runs simulated ads from request to outcome on hand-fed frames, and also covers level schedules,
 * native ads, package flags and the format of the log's lines. The SDK is built from the fixture's
 * config on the first call of Sdk(), so a test edits config before that call or resets the pointer
 * to build anew. Without an onAdOpened handler an ad ends as its placement says; with one, the
 * front end answers through FinishAd, and a grace period covers its silence. Record turns each
 * outcome into a list entry stamped with the log's clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/AdSchedule.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalServiceSdk.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

struct Delivered {
    int result;
    std::string placement;  // from the params record
    double t;
};

class ServiceSdkTest : public ::testing::Test {
protected:
    ServiceSdkTest() {
        // Applies to every placement not listed below, which the tests reach under the name
        // "unlisted".
        config.defaultPlacement.seconds = 1.0f;
        AdPlacementConfig closes;
        closes.result = IServiceSdk::AdClosedEarly;
        closes.seconds = 0.5f;
        config.placements["closes_early"] = closes;
        AdPlacementConfig absent;
        absent.ready = false;
        config.placements["absent"] = absent;
        // Goes through the whole readiness cycle: shown as soon as it is ready at 2 s, it plays
        // until 3 s and can be shown again from 4 s.
        AdPlacementConfig late;
        late.readyAfter = 2.0f;
        late.reloadSeconds = 1.0f;
        late.seconds = 1.0f;
        config.placements["late"] = late;
    }
    // Builds the SDK on first use, so that a test can still adjust config at the start of its
    // body.
    LocalServiceSdk& Sdk() {
        if (!sdk) sdk = std::make_unique<LocalServiceSdk>(config, &log);
        return *sdk;
    }
    // The log's clock moves first, so an outcome delivered in a frame carries that frame's end
    // time.
    void Advance(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            log.Tick(kFrame);
            Sdk().Tick(kFrame);
        }
    }
    IServiceSdk::AdResultCallback Record() {
        return [this](int result, const std::map<std::string, std::string>& params) {
            // at() throws when the record has no "placement" entry, so a missing entry fails the
            // test instead of being stored as an empty name.
            delivered.push_back({result, params.at("placement"), log.Now()});
        };
    }

    ServiceSdkConfig config;
    EventLog log;
    std::unique_ptr<LocalServiceSdk> sdk;
    std::vector<Delivered> delivered;
};

struct OutcomeCase {
    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.placement; }
    const char* placement;
    int result;
    double after;  // seconds from ShowAd to the callback
};

class AdOutcomeTest : public ServiceSdkTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdOutcomeTest, HeadlessAdEndsWithItsPlacementsOutcome) {
    const OutcomeCase c = GetParam();
    Sdk().ShowAd(c.placement, Record());
    // Holds for refused ads too: a caller can finish its own work after ShowAd before any outcome
    // reaches it.
    EXPECT_TRUE(delivered.empty());  // never from inside ShowAd
    Advance(5.0f);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, c.result);
    EXPECT_EQ(delivered[0].placement, c.placement);
    // The clock starts at 0 and the ad is shown before the first frame, so the delivery time is
    // itself the delay.
    EXPECT_GE(delivered[0].t, c.after);
    // One frame of slack: "closes_early" may end at 0.5 or 0.515625 s, but not at 0.53125.
    EXPECT_LT(delivered[0].t, c.after + 1.5 * kFrame);
}

// The last two cases are refusals. "absent" is configured as not ready, and "late" is asked for at
// time 0 although it needs 2 s. Both still get a callback, within the first frame or the one after
// it.
INSTANTIATE_TEST_SUITE_P(Placements, AdOutcomeTest,
                         ::testing::Values(OutcomeCase{"unlisted", IServiceSdk::AdWatched, 1.0},
                                           OutcomeCase{"closes_early", IServiceSdk::AdClosedEarly, 0.5},
                                           OutcomeCase{"absent", IServiceSdk::AdNotAvailable, 0.0},
                                           OutcomeCase{"late", IServiceSdk::AdNotAvailable, 0.0}),
                         [](const auto& info) { return std::string(info.param.placement); });

TEST_F(ServiceSdkTest, HeadlessAdsEndAtOnceWhenConfiguredSoKeepingTheirOutcome) {
    // Overrides the play times of 1 s and 0.5 s, so both ads end within the single frame below. It
    // must be set before the first Sdk() call.
    config.headlessAdSeconds = 0.0f;  // as the shipped services.json has it
    Sdk().ShowAd("unlisted", Record());
    Sdk().ShowAd("closes_early", Record());
    Advance(kFrame);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].result, IServiceSdk::AdWatched);
    EXPECT_EQ(delivered[1].result, IServiceSdk::AdClosedEarly) << "the configured ending still holds";
}

TEST_F(ServiceSdkTest, FrontEndDecidesTheOutcomeOfItsAdScreen) {
    std::vector<std::string> opened;
    // Having this handler is what makes the SDK wait for FinishAd instead of ending the ad by
    // itself.
    Sdk().onAdOpened = [&](const std::string& placement) { opened.push_back(placement); };

    Sdk().ShowAd("unlisted", Record());
    // No frame has passed yet, so the handler runs inside ShowAd, unlike the outcome callback.
    EXPECT_EQ(opened, std::vector<std::string>{"unlisted"});
    EXPECT_TRUE(Sdk().IsAdShowing("unlisted"));
    // Half of the ad's 1 s, so the outcome below can only come from FinishAd and not from the play
    // time running out.
    Advance(0.5f);
    Sdk().FinishAd("unlisted", false);  // the close button
    EXPECT_TRUE(delivered.empty());
    Advance(kFrame);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, IServiceSdk::AdClosedEarly);
    EXPECT_FALSE(Sdk().IsAdShowing("unlisted"));

    Sdk().ShowAd("closes_early", Record());  // configured "closes early", but the player watched it
    Advance(0.25f);
    Sdk().FinishAd("closes_early", true);
    // Long enough for the ad's own 0.5 s to run out as well, which must not add a third outcome.
    Advance(3.0f);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].result, IServiceSdk::AdWatched);
}

TEST_F(ServiceSdkTest, UnansweredAdScreenFallsBackAfterTheGrace) {
    // The fallback is due after the play time plus the grace, 0.5 + 2 = 2.5 s. The checks lie on
    // either side of it, at 2.25 and 2.75 s.
    config.frontEndGraceSeconds = 2.0f;
    // An empty handler is enough to count as a front end, and here it never answers.
    Sdk().onAdOpened = [](const std::string&) {};
    Sdk().ShowAd("closes_early", Record());  // plays 0.5 s
    Advance(2.25f);
    EXPECT_TRUE(delivered.empty());  // the ad screen is still up: no outcome behind its back
    Advance(0.5f);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, IServiceSdk::AdClosedEarly);
}

TEST_F(ServiceSdkTest, CloseAdEndsAShownAdAsNotWatched) {
    Sdk().ShowAd("unlisted", Record());
    Sdk().ShowAd("unlisted");  // already on screen: refused, without a callback to call
    Advance(0.25f);
    Sdk().CloseAd("unlisted");
    Advance(3.0f);
    // One entry shows that the refused second request neither ended the first ad nor added an
    // outcome to the list.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, IServiceSdk::AdClosedEarly);
}

TEST_F(ServiceSdkTest, ReadinessFollowsStartDelayShowingAndReload) {
    EXPECT_FALSE(Sdk().IsAdReady("late"));
    EXPECT_FALSE(Sdk().IsAdReady("absent"));
    EXPECT_TRUE(Sdk().IsAdReady("unlisted"));
    Advance(2.0f);
    ASSERT_TRUE(Sdk().IsAdReady("late"));

    Sdk().ShowAd("late", Record());
    EXPECT_FALSE(Sdk().IsAdReady("late"));  // on screen
    // The extra frame covers an ending that lands one frame late. The clock then stands at
    // 3.015625 s, and one more second completes the reload in either case.
    Advance(1.0f + kFrame);                     // played out
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].result, IServiceSdk::AdWatched);
    EXPECT_FALSE(Sdk().IsAdReady("late"));  // reloading
    Advance(1.0f);
    EXPECT_TRUE(Sdk().IsAdReady("late"));
}

TEST_F(ServiceSdkTest, CallbackMayShowTheNextAd) {
    int chained = 0;
    // The second ad is requested while the first one's callback is still running, so the SDK has
    // to accept new work in the middle of a delivery. Two ads of 0.5 s fit well within the 2 s
    // below.
    Sdk().ShowAd("closes_early", [&](int, const std::map<std::string, std::string>&) {
        Sdk().ShowAd("closes_early", [&](int, const std::map<std::string, std::string>&) { ++chained; });
    });
    Advance(2.0f);
    EXPECT_EQ(chained, 1);
}

struct ScheduleCase {
    AdSchedule schedule;
    std::vector<int> scheduled;
    std::vector<int> notScheduled;
};

TEST(AdScheduleTest, LevelsAndRepeatingRules) {
    // The braces hold the first level, the step, the last level and a list of extra levels. {2, 3,
    // 8} gives 2, 5 and 8, and stops before 11. A step of 0 leaves just the listed levels. A last
    // level of 0 means no end, so {10, 5, 0, {3}} gives 3, 10, 15, 20 and so on.
    const ScheduleCase cases[] = {
        {AdSchedule::Never(), {}, {1, 2, 3, 100}},
        {AdSchedule::EveryLevelFrom(3), {3, 4, 5, 1000}, {0, 1, 2}},
        {{2, 3, 8, {}}, {2, 5, 8}, {1, 3, 4, 11, 14}},  // every third level from 2 up to 8
        {{1, 0, 0, {2, 5}}, {2, 5}, {1, 3, 4, 6}},
        {{10, 5, 0, {3}}, {3, 10, 15, 20}, {5, 11, 12}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (int level : cases[i].scheduled) EXPECT_TRUE(cases[i].schedule.Includes(level)) << "case " << i << " level " << level;
        for (int level : cases[i].notScheduled) EXPECT_FALSE(cases[i].schedule.Includes(level)) << "case " << i << " level " << level;
    }
}

TEST_F(ServiceSdkTest, ScheduleComesFromThePlacement) {
    // Indexing creates the entry from the struct's own defaults, not from the fixture's default
    // placement.
    config.placements["exit_game"].schedule = AdSchedule::EveryLevelFrom(3);
    EXPECT_FALSE(Sdk().IsAdScheduled("exit_game", 2));
    EXPECT_TRUE(Sdk().IsAdScheduled("exit_game", 3));
    EXPECT_FALSE(Sdk().IsAdScheduled("unlisted", 3));  // the default schedules nothing
}

TEST_F(ServiceSdkTest, NativeAdsKeepTheirRectangleAndWaitForReadiness) {
    const NativeAdRect square{20.0f, 1000.0f, 500.0f, 500.0f};
    Sdk().ShowNativeAd("unlisted", square, 0.7f);
    ASSERT_TRUE(Sdk().IsNativeAdShowing("unlisted"));
    // This state belongs to the SDK, so it is read before the reset further down destroys it.
    const NativeAdState& state = Sdk().NativeAds().at("unlisted");
    EXPECT_EQ(state.rect.y, 1000.0f);
    EXPECT_EQ(state.sizeFactor, 0.7f);

    // A plain request for an ad that isn't ready is dropped, while the WhenReady variant keeps it
    // until the ad can be shown.
    Sdk().ShowNativeAd("late", square);  // not ready and not asked to wait
    Sdk().ShowNativeAdWhenReady("absent", square);
    EXPECT_FALSE(Sdk().IsNativeAdShowing("late"));

    config.placements["late"].readyAfter = 1.0f;
    // Makes the next Sdk() call build a new SDK with the shorter delay, which it counts from its
    // own start.
    sdk.reset();
    Sdk().ShowNativeAdWhenReady("late", square);
    EXPECT_FALSE(Sdk().IsNativeAdShowing("late"));
    Advance(1.0f + kFrame);
    EXPECT_TRUE(Sdk().IsNativeAdShowing("late"));

    // CloseAd takes down a native ad as well, just as HideNativeAd does.
    Sdk().CloseAd("late");
    Sdk().HideNativeAd("unlisted");
    EXPECT_FALSE(Sdk().IsNativeAdShowing("late"));
    EXPECT_FALSE(Sdk().IsNativeAdShowing("unlisted"));
}

TEST_F(ServiceSdkTest, FlagsStartFromTheConfigurationAndCanBeSet) {
    config.testPackage = true;
    EXPECT_FALSE(Sdk().MaterialPackage());
    EXPECT_TRUE(Sdk().TestPackage());
    Sdk().SetMaterialPackage(true);
    EXPECT_TRUE(Sdk().MaterialPackage());
    EXPECT_EQ(Sdk().DistributionChannel(), "desktop");
}

TEST(ServiceSdkLogTest, CustomEventKeepsAttributeOrderInTheLogLine) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "skein_sdk_custom_event" / "events.jsonl";
    // Clears what an earlier run may have left, so the lines counted below come from this one.
    std::filesystem::remove_all(path.parent_path());
    {
        EventLog log(path);
        LocalServiceSdk sdk({}, &log);
        // 1.5 is exact in binary, so the log prints it without rounding digits.
        log.Tick(1.5f);
        sdk.CustomEvent("app_loading_show");
        // Not alphabetical, so a sorted map would reorder them.
        sdk.CustomEvent("self_inGame",
                        {{"level", "4"}, {"time", "12.5"}, {"doubleGold", "0"}, {"result", "1"}, {"skip", "0"}});

        // Already on disk while the log is open: an audit trail that survives a crash.
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 3u);  // session marker, then the two events
        // Without attributes, the line ends after the event name. With them, each value is written
        // as a quoted string, even when it looks like a number.
        EXPECT_EQ(lines[1], R"({"t":1.5,"service":"serviceSdk","event":"app_loading_show"})");
        EXPECT_EQ(lines[2], R"({"t":1.5,"service":"serviceSdk","event":"self_inGame","level":"4","time":"12.5",)"
                            R"("doubleGold":"0","result":"1","skip":"0"})");
    }
    // The log and the reading stream went out of scope with the block above, so no open file
    // stands in the way of the removal.
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace
