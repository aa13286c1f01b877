/*
 * Feeds a LocalPublisherSdk frame by frame and checks when its ready and loaded events arrive,
 * what remote integers read before and after loading, and how level calls are logged and
 * acknowledged. The fixture's subscribers write into one list, stamped with the event log's clock,
 * which the tests compare with the configured delays. Each test calls Make first, because the SDK
 * pointer is empty until then, and simulated time moves only through Advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalPublisherSdk.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so delay checks land on known frames

struct Arrival {
    std::string event;
    double t;
};

class PublisherSdkTest : public ::testing::Test {
protected:
    // Subscribes before any test can call Initialize, so even an event with a delay of 0 is
    // recorded. A failed load is stored with its error text, for example "loaded-failed:offline".
    void Make(PublisherConfig config) {
        sdk = std::make_unique<LocalPublisherSdk>(std::move(config), &log);
        sdk->onReady.Subscribe([this] { arrivals.push_back({"ready", log.Now()}); });
        sdk->onLoaded.Subscribe([this](bool success, const std::string& error) {
            arrivals.push_back({success ? "loaded" : "loaded-failed:" + error, log.Now()});
        });
    }
    // Ticks the log before the SDK, so an event fired in a frame is stamped with that frame's end.
    // Durations are rounded up to whole frames: 0.25 s is exactly 16 of them.
    void Advance(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            log.Tick(kFrame);
            sdk->Tick(kFrame);
        }
    }

    // Declared before the SDK, which holds its address: members are destroyed in reverse order, so
    // the log outlives the SDK.
    EventLog log;
    std::unique_ptr<LocalPublisherSdk> sdk;
    std::vector<Arrival> arrivals;
};

struct OrderCase {
    // GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
    // its output.
    friend void PrintTo(const OrderCase& c, std::ostream* os) {
        *os << "ready " << c.readyDelay << " s, loaded " << c.loadedDelay << " s";
    }
    float readyDelay, loadedDelay;
    const char* first;
    const char* second;
};

class PublisherOrderTest : public PublisherSdkTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PublisherOrderTest, EventsArriveInDelayOrderAtTheirDelays) {
    const OrderCase c = GetParam();
    PublisherConfig config;
    config.readyDelay = c.readyDelay;
    config.loadedDelay = c.loadedDelay;
    Make(config);

    Advance(1.0f);  // nothing before Initialize, however long
    EXPECT_TRUE(arrivals.empty());

    // The clock already stands at 1 s here, so delays are measured from Initialize and not from
    // construction.
    const double start = log.Now();
    sdk->Initialize();
    Advance(2.0f);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].event, c.first);
    EXPECT_EQ(arrivals[1].event, c.second);
    for (const Arrival& a : arrivals) {
        const double delay = a.event == "ready" ? c.readyDelay : c.loadedDelay;
        EXPECT_GE(a.t - start, delay) << a.event;
        // Allows the exact frame or the next one. A delay of 0.25 s may arrive at 0.25 or
        // 0.265625, but the frame after that, 0.28125, is over the limit of about 0.273.
        EXPECT_LT(a.t - start, delay + 1.5 * kFrame) << a.event;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, PublisherOrderTest,
                         ::testing::Values(OrderCase{0.25f, 0.5f, "ready", "loaded"},
                                           OrderCase{0.5f, 0.25f, "loaded", "ready"},
                                           OrderCase{0.0f, 0.0f, "ready", "loaded"},  // same frame: ready first
                                           OrderCase{0.5f, 0.0f, "loaded", "ready"}),
                         [](const auto& info) {
                             // Test names must be unique within the suite. Two cases start with
                             // "ready", and the index tells them apart as readyFirst0 and
                             // readyFirst2.
                             return std::string(info.param.first) + "First" + std::to_string(info.index);
                         });

TEST_F(PublisherSdkTest, LoadedNeverKeepsRemoteIntsAtTheirDefaults) {
    PublisherConfig config;
    config.loadedNever = true;
    config.remoteInts["NewAdditions"] = 3;
    Make(config);
    sdk->Initialize();
    Advance(30.0f);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].event, "ready");
    // The configured 3 differs from the fallback 1, so a value that leaked out before loading
    // would show.
    EXPECT_EQ(sdk->GetRemoteInt("NewAdditions", 1), 1);
}

TEST_F(PublisherSdkTest, RemoteIntIsTheDefaultUntilLoaded) {
    PublisherConfig config;
    config.readyDelay = 0.0f;
    config.loadedDelay = 0.5f;
    config.remoteInts["NewAdditions"] = 4;
    Make(config);
    sdk->Initialize();
    Advance(0.25f);
    ASSERT_EQ(arrivals.size(), 1u);  // ready, not yet loaded
    EXPECT_EQ(sdk->GetRemoteInt("NewAdditions", 1), 1);

    // The game reads the value from inside its loaded handler, so it must already be there.
    int readInHandler = -1;
    sdk->onLoaded.Subscribe([&](bool, const std::string&) { readInHandler = sdk->GetRemoteInt("NewAdditions", 1); });
    // Brings the time since Initialize to 0.75 s, past the load at 0.5 s.
    Advance(0.5f);
    EXPECT_EQ(readInHandler, 4);
    EXPECT_EQ(sdk->GetRemoteInt("NewAdditions", 1), 4);
    EXPECT_EQ(sdk->GetRemoteInt("Unknown", 7), 7);
}

TEST_F(PublisherSdkTest, FailedLoadPassesItsErrorAndKeepsDefaults) {
    PublisherConfig config;
    config.loadedSuccess = false;
    config.loadedError = "offline";
    config.remoteInts["NewAdditions"] = 2;
    Make(config);
    sdk->Initialize();
    Advance(1.0f);
    ASSERT_EQ(arrivals.size(), 2u);
    // Index 0 is the ready event, which a failed load doesn't hold back.
    EXPECT_EQ(arrivals[1].event, "loaded-failed:offline");
    EXPECT_EQ(sdk->GetRemoteInt("NewAdditions", 1), 1);
}

TEST_F(PublisherSdkTest, SubscriberOfADestroyedObjectIsSkipped) {
    Make({});
    uint32_t generation = 0;
    const uint32_t slot = HandleRegistry::Acquire(generation);
    // The handle pairs the slot with its generation, which is what tells a former owner from a
    // later object in the same slot.
    const ObjectHandle owner{slot, generation};
    uint32_t otherGeneration = 0;
    const uint32_t otherSlot = HandleRegistry::Acquire(otherGeneration);
    const ObjectHandle living{otherSlot, otherGeneration};

    int deadCalls = 0, liveCalls = 0;
    sdk->onReady.Subscribe(owner, [&] { ++deadCalls; });
    sdk->onLoaded.Subscribe(owner, [&](bool, const std::string&) { ++deadCalls; });
    sdk->onReady.Subscribe(living, [&] { ++liveCalls; });
    HandleRegistry::Release(slot);  // the first scene is gone before the SDK answers

    // The slot is reused by a new object: the old handle must stay dead.
    uint32_t reusedGeneration = 0;
    // Without the reuse, the test would only cover a slot that nobody holds, which is the easier
    // case.
    EXPECT_EQ(HandleRegistry::Acquire(reusedGeneration), slot);

    sdk->Initialize();
    Advance(1.0f);
    EXPECT_EQ(deadCalls, 0);
    EXPECT_EQ(liveCalls, 1);
    EXPECT_EQ(arrivals.size(), 2u);  // owner-less subscribers still called
    // This slot now belongs to the second object. The registry is shared by the whole process, so
    // both slots are given back for later tests.
    HandleRegistry::Release(slot);
    HandleRegistry::Release(otherSlot);
}

TEST_F(PublisherSdkTest, LevelNotificationsAreLoggedAndAcknowledgedOnTheNextTick) {
    Make({});
    int acknowledged = 0;
    sdk->LevelStarted(3);
    sdk->LevelCompleted(3, [&] { ++acknowledged; });
    // Too large for a signed 32-bit integer, so a level number narrowed on its way to the log
    // would not come out as 4000000000.
    sdk->LevelFailed(4'000'000'000LL, [&] { ++acknowledged; });
    EXPECT_EQ(acknowledged, 0);  // never from inside the call
    Advance(kFrame);
    EXPECT_EQ(acknowledged, 2);
    // Further ticks must not repeat an acknowledgement that was already delivered.
    Advance(1.0f);
    EXPECT_EQ(acknowledged, 2);

    const auto events = log.Recent();
    // Initialize isn't called in this test, so the log holds the three level events and nothing
    // else.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event, "level_started");
    EXPECT_EQ(events[1].event, "level_completed");
    EXPECT_EQ(events[2].event, "level_failed");
    EXPECT_EQ(events[2].attributes, (EventAttributes{{"level", "4000000000"}}));
    for (const auto& e : events) EXPECT_EQ(e.service, "publisherSdk");
}

}  // namespace
