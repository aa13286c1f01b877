// Each cutting hazard's endless cycle, checked against its timing table by stepping the clock by hand.
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "support/EngineHarness.h"
#include "track/FallingBlades.h"
#include "track/FanHandler.h"
#include "track/FireWallConfigurator.h"
#include "track/Hammer.h"
#include "track/Neadles.h"
#include "track/NeedlesHandler.h"
#include "track/SawHandler.h"
#include "track/ScissorHandler.h"
#include "track/Scrissor.h"
#include "track/WrBallHandler.h"
#include <cmath>
#include <vector>

namespace {
// Degrees in one radian, 180 / π.
constexpr float kDeg = 57.2957795f;

// The turn of `t` about its own z, read off its right axis (for a part yawed 180, mirrored): degrees in
// (−180, 180], free of the wrap that Euler angles read back from a rotation have.
float TurnAboutZ(const Transform& t, bool yawed = false) {
    // A turn by a about z takes the right axis to (cos a, sin a), so atan2 gives a back. A further
    // yaw of 180 flips the sign of x alone, which the negation undoes.
    const Vector3 r = t.localRotation() * Vector3::right();
    return std::atan2(r.y, yawed ? -r.x : r.x) * kDeg;
}

// Lets tables give times measured from the hazard's start. Until advances by the difference
// between the wanted time and the time already gone, so rounding to whole frames does not pile up
// over a long table. Times must rise from one call to the next, because the clock cannot run back.
class HazardTest : public EngineTest {
protected:
    // Runs the clock up to `t` seconds after the hazard woke.
    void Until(float t) { Seconds(t - static_cast<float>(Time::unscaledTimeAsDouble() - _woke)); }
    // Call it after Build and before the first Until. Tests that build several hazards in turn
    // call it again for each one, as the clock reading is the zero of their tables.
    void Woke() { _woke = Time::unscaledTimeAsDouble(); }

    GameObject* Child(GameObject& parent, const char* name) { return GameObject::Create(name, &parent.transform()); }

private:
    // Kept as a double so that subtracting two clock readings does not lose the small difference
    // between them.
    double _woke = 0.0;
};

// One row of a timing table. Rows that share a speed must be in rising order of time, since they
// are visited in turn on one running clock.
struct Probe {
    float speed;  // or the setting the table varies
    float at;     // seconds after the hazard woke
    float expected;
    float tolerance;
};

// Close over (10 − s) / 2 s, hold (10 − s) / 10 s, reopen over 0.3 (10 − s) s, again every 1.2 (10 − s) s.
TEST_F(HazardTest, ScissorStrokesFollowTheirSpeed) {
    // At speed 0 the blades close by 5 s, hold until 6 s and are open again at 9 s, so 7.5 s is
    // the middle of the reopening. At speed 5 these times halve: held from 2.5 to 3 s, open at 4.5
    // s, next cycle at 6 s, which puts 8.75 s in the second hold.
    const std::vector<Probe> table = {
        {0, 5.5f, 15, 0.5f},    {0, 7.5f, 0, 2.0f},     {0, 9.5f, -15, 0.5f},  {0, 11.9f, -15, 0.5f},
        {0, 17.5f, 15, 0.5f},   {0, 21.5f, -15, 0.5f},  // the second cycle, 12 s on
        {5, 2.75f, 15, 0.5f},   {5, 3.75f, 0, 2.0f},    {5, 5.0f, -15, 0.5f},  {5, 8.75f, 15, 0.5f},
        {5, 10.75f, -15, 0.5f},
    };
    for (float speed : {0.0f, 5.0f}) {
        ResetEngine();
        ScissorHandler* scissor = nullptr;
        Build([&] {
            GameObject* root = GameObject::Create("Scissors");
            scissor = root->AddComponent<ScissorHandler>();
            scissor->speed = speed;
            scissor->size = 2.0f;
            scissor->rightBlade = Child(*root, "Right");
            scissor->leftBlade = Child(*root, "Left");
            scissor->ResetRotation();
        });
        Woke();
        for (const Probe& p : table) {
            // The exact comparison works because both sides come from the same literals, 0 and 5.
            if (p.speed != speed) continue;
            Until(p.at);
            EXPECT_NEAR(TurnAboutZ(scissor->rightBlade->transform()), p.expected, p.tolerance) << "speed " << speed << " at " << p.at;
            // The left blade is yawed by a half turn, so its angle is read mirrored and both
            // blades can share one expected value.
            EXPECT_NEAR(TurnAboutZ(scissor->leftBlade->transform(), true), p.expected, p.tolerance) << "speed " << speed << " at " << p.at;
        }
        // The size setting must reach all three axes of the root.
        EXPECT_EQ(scissor->transform().localScale(), Vector3(2.0f, 2.0f, 2.0f));
    }
}

// With T = 4: cross over 1.6 s, turn 0.4 s + P later, back from P + 2 s, turn 0.4 s after arriving,
// next cycle at 4 + 2 P. Walls 8 apart.
TEST_F(HazardTest, NeedlesCrossTurnAndReturnWithAndWithoutExtraPause) {
    // One moment of a cycle for a given extra pause. The pause selects the run the row belongs to.
    struct Row {
        float pause, at, x;
        bool turned;  // facing +x, after the turn at the left wall
    };
    // Crossing 8 units in 1.6 s is 5 units a second. Without a pause the way back starts at 2 s,
    // so at 2.1 s the row has gone 0.5 from −4 to −3.5. With a pause of 1 s the same point comes
    // at 3.1 s, and the halfway point of the second cycle at 6 + 0.8 = 6.8 s.
    const std::vector<Row> table = {
        {0, 0.8f, 0, false},  {0, 1.9f, -4, false}, {0, 2.1f, -3.5f, true}, {0, 3.8f, 4, true},
        {0, 4.1f, 3.5f, false},                                                             // next cycle at 4 s
        {1, 1.9f, -4, false}, {1, 2.9f, -4, false}, {1, 3.1f, -3.5f, true}, {1, 4.8f, 4, true},
        {1, 5.1f, 4, false},  {1, 5.9f, 4, false},  {1, 6.8f, 0, false},                    // next cycle at 6 s
    };
    for (float pause : {0.0f, 1.0f}) {
        ResetEngine();
        NeedlesHandler* needles = nullptr;
        Build([&] {
            GameObject* root = GameObject::Create("NeedleWall");
            needles = root->AddComponent<NeedlesHandler>();
            needles->extraPauseTime = pause;
            needles->distance = 8.0f;
            needles->leftWall = Child(*root, "Left");
            // Only the left wall gets a height and depth here; the right one must take them over.
            // The x of both comes from the distance, 8 / 2 = 4 to either side.
            needles->leftWall->transform().SetLocalPosition({0, 0.5f, 2});
            needles->rightWall = Child(*root, "Right");
            needles->needlesParent = Child(*root, "Needles");
        });
        Woke();
        // The walls are in place after one frame. The time it uses is no loss, since Until
        // measures from the clock and not from the last call.
        Frames(1);
        EXPECT_EQ(needles->rightWall->transform().localPosition(), Vector3(4, 0.5f, 2)) << "walls share the left one's y and z";
        EXPECT_EQ(needles->leftWall->transform().localPosition(), Vector3(-4, 0.5f, 2));
        for (const Row& r : table) {
            if (r.pause != pause) continue;
            Until(r.at);
            const Transform& row = needles->needlesParent->transform();
            EXPECT_NEAR(row.localPosition().x, r.x, 0.1f) << "pause " << pause << " at " << r.at;
            // A half turn about the up axis points forward to −z, so the sign of z tells which way
            // the row faces.
            EXPECT_EQ(row.forward().z < 0.0f, r.turned) << "pause " << pause << " at " << r.at;
        }
    }
}

// Three configurations of one thrower each, step 2: configuration k burns over 2k–2k + 2, its trigger is
// live 0.3 s late on both ends.
TEST_F(HazardTest, FireWallTriggersFollowTheirFlamesThreeTenthsLate) {
    FireWallConfigurator* wall = nullptr;
    std::vector<FireWallConfigurator::Flamethrower> throwers;
    Build([&] {
        GameObject* root = GameObject::Create("FireWall");
        wall = root->AddComponent<FireWallConfigurator>();
        wall->step = 2.0f;
        for (int i = 0; i < 3; ++i) {
            GameObject* t = Child(*root, "Thrower");
            FireWallConfigurator::Flamethrower f{t->AddComponent<ParticleEmitter>(), t->AddComponent<CapsuleCollider>()};
            f.fireTrigger->isTrigger = true;
            // The list keeps the component pointers in build order, so index i below is the
            // thrower of configuration i.
            throwers.push_back(f);
            wall->configs.push_back({{f}});
        }
    });
    Woke();
    struct Row {
        float at;
        std::vector<bool> live;
        int burning;  // the thrower whose flame emits
    };
    // Three configurations of 2 s make a 6 s round. At 2.2 s the second flame already burns while
    // the first trigger is still live, because the triggers change over at 2.3 s. At 6.2 s the
    // first flame is lit again, with the third trigger live until 6.3 s.
    const std::vector<Row> table = {
        {0.2f, {true, true, true}, 0},    // still as built: the first switches land at 0.3 s
        {0.4f, {true, false, false}, 0},  {2.2f, {true, false, false}, 1}, {2.4f, {false, true, false}, 1},
        {4.2f, {false, true, false}, 2},  {4.4f, {false, false, true}, 2}, {6.2f, {false, false, true}, 0},
        {6.4f, {true, false, false}, 0},
    };
    for (const Row& r : table) {
        Until(r.at);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(throwers[i].fireTrigger->enabled(), r.live[i]) << "thrower " << i << " at " << r.at;
            // The burning thrower emits 40 particles a second; the others must be at exactly zero,
            // not merely lower.
            EXPECT_EQ(throwers[i].fire->rateOverTime, static_cast<int>(i) == r.burning ? 40.0f : 0.0f)
                << "thrower " << i << " at " << r.at;
        }
    }
}

TEST_F(HazardTest, AThrowerLitInTwoConfigurationsRunningStaysLive) {
    FireWallConfigurator::Flamethrower both;
    Build([&] {
        GameObject* root = GameObject::Create("FireWall");
        auto* wall = root->AddComponent<FireWallConfigurator>();
        wall->step = 1.0f;
        GameObject* t = Child(*root, "Thrower");
        both = {t->AddComponent<ParticleEmitter>(), t->AddComponent<CapsuleCollider>()};
        // Both configurations hold the same thrower, so at each changeover it is told to go off by
        // one and on by the other.
        wall->configs = {{{both}}, {{both}}};
    });
    Woke();
    // With a step of 1 s the changeover reaches the trigger at 1.3 s, between the probes at 1.2
    // and 1.4 s. If the off switch came last, the trigger would be dead at 1.4 s.
    for (float at : {0.5f, 1.1f, 1.2f, 1.4f, 2.2f}) {
        Until(at);
        EXPECT_TRUE(both.fireTrigger->enabled()) << "off then on in one step: the later switch decides, at " << at;
    }
}

// Holders at (0, 0, 0) and (1, 0, 1), speed 1: the first pops (2.8383 + 1.56) / 2 s into the wave, the
// second 1 s after it; each pop is 0.5 s up and 0.5 s down.
class NeedleWaveTest : public HazardTest {
protected:
    // Owned by the scene that Build fills; its holder list is what the tests read and destroy
    // from.
    Neadles* field = nullptr;
    void SetUp() override {
        HazardTest::SetUp();
        Build([&] {
            GameObject* root = GameObject::Create("Field");
            field = root->AddComponent<Neadles>();
            field->speed = 1.0f;
            field->delay = 10.0f;
            for (Vector3 at : {Vector3(0, 0, 0), Vector3(1, 0, 1)}) {
                GameObject* holder = Child(*root, "Holder");
                holder->transform().SetLocalPosition(at);
                // The needle is placed off centre so that a pop which also wrote x or z would
                // show.
                Child(*holder, "Needle")->transform().SetLocalPosition({0.3f, 0.5f, -0.2f});
                field->neadles.emplace_back(holder);
            }
        });
        Woke();
    }
    // The needle is the holder's first child. The holder must still exist, so after one is
    // destroyed only the other index may be read.
    float NeedleY(int i) const { return field->neadles[static_cast<size_t>(i)]->transform().GetChild(0)->localPosition().y; }
};

TEST_F(NeedleWaveTest, PopsTravelAcrossTheField) {
    // About 2.2 s. The holder at (1, 0, 1) has 2 more in the numerator, which makes its pop come
    // at about 3.2 s.
    const float first = (2.8383f + 1.56f) / 2.0f;
    struct Row {
        float at, y0, y1;
    };
    // A pop peaks 0.5 s after it starts and ends after 1 s. The first needle is therefore almost
    // down at first + 0.98, the second peaks at first + 1.5, and both are down at first + 2.05.
    const std::vector<Row> table = {
        {0.1f, Neadles::kRetracted, Neadles::kRetracted},       {first - 0.1f, Neadles::kRetracted, Neadles::kRetracted},
        {first + 0.5f, Neadles::kRaised, Neadles::kRetracted},  {first + 0.98f, -0.28f, Neadles::kRetracted},
        {first + 1.5f, Neadles::kRetracted, Neadles::kRaised},  {first + 2.05f, Neadles::kRetracted, Neadles::kRetracted},
        {10.0f + first + 0.5f, Neadles::kRaised, Neadles::kRetracted},  // the next wave, `delay` later
    };
    for (const Row& r : table) {
        Until(r.at);
        EXPECT_NEAR(NeedleY(0), r.y0, 0.01f) << "at " << r.at;
        EXPECT_NEAR(NeedleY(1), r.y1, 0.01f) << "at " << r.at;
    }
    // Read after a whole pop and half of the next, so a sideways drift would have had time to
    // appear.
    const Vector3 needle = field->neadles[0]->transform().GetChild(0)->localPosition();
    EXPECT_EQ(Vector3(needle.x, 0, needle.z), Vector3(0.3f, 0, -0.2f)) << "only the needle's y moves";
}

TEST_F(NeedleWaveTest, AMissingHolderStopsTheWavesForGood) {
    field->delay = 1.0f;  // waves at 1, 2, 3 s… would each pop the second needle again
    Until(0.5f);
    // Destroyed during the first wave and before the one due at 1 s, so that the next wave is the
    // one to find the holder missing.
    Object::Destroy(field->neadles[0].get());
    // About 3.7 s, the peak of the second needle's pop from the first wave.
    Until((2.8383f + 2.0f + 1.56f) / 2.0f + 0.5f);
    EXPECT_NEAR(NeedleY(1), Neadles::kRaised, 0.05f) << "the pop scheduled before the holder went still runs";
    // A wave at 2 s would have its second pop peak at 2 + 3.2 + 0.5 = 5.7 s, so a needle lying low
    // here shows that this wave never ran.
    Until(5.7f);
    EXPECT_NEAR(NeedleY(1), Neadles::kRetracted, 0.01f) << "no later wave popped it";
}

TEST_F(HazardTest, FallingBladesRiseAndDropInTurn) {
    FallingBlades* blades = nullptr;
    Build([&] {
        GameObject* root = GameObject::Create("Blades");
        blades = root->AddComponent<FallingBlades>();
        blades->leftBlade = Child(*root, "Left");
        blades->rightBlade = Child(*root, "Right");
    });
    Woke();
    struct Row {
        float at, left, right;
    };
    // The blades climb 2.79 a second to a top of 5.58 after 2 s. The right one runs 1.5 s behind
    // the left: at 2.02 s it has climbed for 0.52 s, to 1.45. The left one sets off again at 3 s
    // and is at 1.1 × 2.79 = 3.07 when the clock shows 4.1 s.
    const std::vector<Row> table = {{1.0f, 2.79f, 0.0f}, {2.02f, 5.58f, 1.45f}, {2.6f, 0.0f, 3.07f},
                                    {3.5f, 1.4f, 5.58f}, {4.1f, 3.07f, 0.0f}};
    for (const Row& r : table) {
        Until(r.at);
        EXPECT_NEAR(blades->leftBlade->transform().localPosition().y, r.left, 0.1f) << "at " << r.at;
        EXPECT_NEAR(blades->rightBlade->transform().localPosition().y, r.right, 0.1f) << "at " << r.at;
    }
}

TEST_F(HazardTest, HammerRisesOverTwoSecondsAndSlamsInHalfOne) {
    Hammer* hammer = nullptr;
    Build([&] { hammer = GameObject::Create("Hammer")->AddComponent<Hammer>(); });
    // Starts in the struck pose before the first frame. The yaw of 180 is the reason the angle is
    // read mirrored below.
    hammer->transform().SetLocalRotation(Quaternion::Euler(0, 180, Hammer::kStruck));
    Woke();
    // The slam ends at 2.5 s and the hammer still lies there at 2.95 s. Being raised at 5 s fits a
    // second two-second rise that begins at 3 s.
    const std::vector<Probe> table = {{0, 2.0f, Hammer::kRaised, 0.5f}, {0, 2.6f, Hammer::kStruck, 0.5f},
                                      {0, 2.95f, Hammer::kStruck, 0.5f}, {0, 5.0f, Hammer::kRaised, 0.5f}};
    for (const Probe& p : table) {
        Until(p.at);
        EXPECT_NEAR(TurnAboutZ(hammer->transform(), true), p.expected, p.tolerance) << "at " << p.at;
    }
}

TEST_F(HazardTest, ScrissorShutsAndReopensAndSlidesWhenSet) {
    Scrissor* s = nullptr;
    Build([&] {
        GameObject* root = GameObject::Create("Scrissor");
        s = root->AddComponent<Scrissor>();
        s->moveSpeed = 0.5f;  // shut over 2 s, reopen over 0.6 s, again at 2.6 s; slide 6 s each way
        s->moveLeftRight = true;
        GameObject* slider = Child(*root, "Slider");
        s->a = Child(*slider, "A");
        s->b = Child(*slider, "B");
        // The blades face opposite ways but open by the same angle, so one is read mirrored and
        // the other plainly.
        s->a->transform().SetLocalRotation(Quaternion::Euler(0, 180, 13.159f));
        s->b->transform().SetLocalRotation(Quaternion::Euler(0, 0, 13.159f));
    });
    Woke();
    // Shutting turns 13.159 degrees in 2 s: half, 6.58, is left at 1 s and a hundredth, 0.13, at
    // 1.98 s. At 2.3 s the blades are halfway through the 0.6 s reopening.
    const std::vector<Probe> blades = {{0, 1.0f, 6.58f, 0.3f}, {0, 1.98f, 0.13f, 0.5f}, {0, 2.3f, 6.58f, 0.6f},
                                       {0, 3.6f, 6.58f, 0.3f}};  // the second cycle, 2.6 s on
    for (const Probe& p : blades) {
        Until(p.at);
        EXPECT_NEAR(TurnAboutZ(s->a->transform(), true), p.expected, p.tolerance) << "at " << p.at;
        EXPECT_NEAR(TurnAboutZ(s->b->transform()), p.expected, p.tolerance) << "at " << p.at;
    }
    // The slider is the scissor's one direct child. The blades hang below it and ride along, which
    // leaves their local angles free of the slide.
    const Transform& slider = *s->transform().GetChild(0);
    // Just past the end of the 6 s slide out. The way back covers 11.07 / 2 = 5.535 by 9 s and is
    // over at 12 s.
    Until(6.02f);
    EXPECT_NEAR(slider.localPosition().y, 11.07f, 0.05f);
    Until(9.0f);
    EXPECT_NEAR(slider.localPosition().y, 5.535f, 0.15f) << "halfway back";
    EXPECT_LT(slider.up().y, 0.0f) << "flipped on the way back";
    Until(12.05f);
    EXPECT_NEAR(slider.localPosition().y, 0.0f, 0.05f);
    EXPECT_GT(slider.up().y, 0.99f) << "unflipped when home";
}

TEST_F(HazardTest, SawSlidesToAndFroAndSpinsItsBlade) {
    SawHandler* saw = nullptr;
    Build([&] {
        saw = GameObject::Create("Saw")->AddComponent<SawHandler>();
        saw->reach = 3.0f;
        saw->speed = 2.0f;
        saw->rotSpeed = 4.5f;  // 45° per second, the other way round from a fan
        Child(saw->gameObject(), "Blade");
    });
    Woke();
    // The saw reaches its full 3 units at 2 s, so the speed setting acts as the seconds of one
    // crossing. The blade has turned by −45 × 2 = −90 degrees.
    Until(2.0f);
    EXPECT_NEAR(saw->transform().localPosition().x, 3.0f, 0.05f);
    EXPECT_NEAR(TurnAboutZ(*saw->transform().GetChild(0)), -90.0f, 1.5f);
    Until(4.0f);
    EXPECT_NEAR(saw->transform().localPosition().x, 0.0f, 0.05f) << "ping-pong";
}

TEST_F(HazardTest, FanSpinsTenTimesItsSpeedInDegreesPerSecond) {
    FanHandler* fan = nullptr;
    Build([&] { fan = GameObject::Create("Fan")->AddComponent<FanHandler>(); });
    // Set after the build but before any frame has run, so the whole second turns at 6 × 10 = 60
    // degrees per second.
    fan->speed = 6.0f;
    Woke();
    Until(1.0f);
    EXPECT_NEAR(TurnAboutZ(fan->transform()), 60.0f, 1.5f);
}

// A swing wider than a half turn catches a tween that takes the short way round or wraps Euler angles.
TEST_F(HazardTest, WreckingBallSwingsThroughItsWholeReach) {
    WrBallHandler* ball = nullptr;
    Build([&] {
        ball = GameObject::Create("Ball")->AddComponent<WrBallHandler>();
        ball->time = 2.0f;
        ball->reach = 240.0f;
    });
    Woke();
    // The swing goes from −120 to 120 in 2 s and back. The short way round would pass through 180,
    // not 0, at 1 s. At 0.02 s an even pace would already be about 2 degrees off the end, more
    // than the tolerance, so the swing has to start gently.
    const std::vector<Probe> table = {{0, 0.02f, -120, 1.0f}, {0, 1.0f, 0, 1.0f}, {0, 2.0f, 120, 1.0f},
                                      {0, 3.0f, 0, 1.0f},     {0, 4.0f, -120, 1.0f}};
    for (const Probe& p : table) {
        Until(p.at);
        EXPECT_NEAR(TurnAboutZ(ball->transform()), p.expected, p.tolerance) << "at " << p.at;
    }
}
}  // namespace
