#include "platform/sdk/LocalHaptics.h"
#include "platform/sdk/Services.h"
#include "services/_Settings.h"
#include "support/EngineHarness.h"
#include "ui/Haptics.h"

namespace {
class HapticsTest : public EngineTest {
protected:
    LocalHaptics device;
    void SetUp() override {
        EngineTest::SetUp();
        Haptics::Reset();
        device.ClearPulses();
        Services::SetHaptics(&device);
        _Settings::canVibrate = true;
    }
    void TearDown() override {
        _Settings::canVibrate = true;
        Services::SetHaptics(nullptr);
        EngineTest::TearDown();
    }
    int Sent() const { return static_cast<int>(device.Pulses().size()); }
};
}  // namespace

// One impulse per 0.15 s of real time at most: a request inside the gap is dropped, not delayed, and
// slow motion does not stretch the gap.
TEST_F(HapticsTest, AtMostOneImpulseEvery0_15SecondsOfRealTime) {
    struct Case {
        float gap;  // at least this many seconds of real time between two requests (whole 1/60 s frames)
        int sent;
    };
    for (const Case c : {Case{0.1f, 1}, Case{0.13f, 1}, Case{0.17f, 2}, Case{0.5f, 2}}) {
        TearDown();
        SetUp();
        Time::SetTimeScale(0.5f);
        Haptics::Impact(HapticType::Medium);
        Seconds(c.gap);
        Haptics::Impact(HapticType::Heavy);
        EXPECT_EQ(Sent(), c.sent) << "gap " << c.gap;
        Time::SetTimeScale(1.0f);
    }
    TearDown();
    SetUp();
    for (const HapticType t : {HapticType::Light, HapticType::Medium, HapticType::Heavy, HapticType::Selection}) {
        Haptics::Impact(t);
        Seconds(0.2f);
    }
    ASSERT_EQ(Sent(), 4);
    const int lengths[] = {30, 40, 50, 25};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(device.Pulses()[static_cast<size_t>(i)].strength, lengths[i]) << "milliseconds by type";
}

// The vibration switch off sends nothing, but the cooldown still runs: switching it back on in the same
// moment does not let a burst of impulses through.
TEST_F(HapticsTest, TheVibrationSwitchOffSendsNothingAndStillTakesTheCooldown) {
    _Settings::canVibrate = false;
    Haptics::Impact(HapticType::Heavy);
    EXPECT_EQ(Sent(), 0);
    EXPECT_NEAR(Haptics::lastTimeImpact, Time::unscaledTime() + 0.15f, 1e-5f);
    _Settings::canVibrate = true;
    Haptics::Impact(HapticType::Heavy);
    EXPECT_EQ(Sent(), 0) << "inside the cooldown of the dropped impulse";
    Seconds(0.2f);
    Haptics::Impact(HapticType::Heavy);
    EXPECT_EQ(Sent(), 1);
}
