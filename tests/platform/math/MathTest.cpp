/*
 * Pins down the exact results of the math, random and text helpers that game code builds on. Most
 * checks compare against literal values, while the bit-for-bit rotation test compares two ways of
 * building the same quaternion. No engine is started. The random generator is shared state, so
 * that test seeds it before each sequence it compares.
 */
#include "platform/math/Format.h"
#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include <gtest/gtest.h>

namespace {
// The tolerance is absolute and applies to each component, so angles in degrees need a wider one
// than unit vectors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Mathf, RoundsHalvesToEvenAndClampsInterpolation) {
    struct Case {
        float in;
        int out;
    };
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 0.5 and -0.5 both give 0.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.4f, 2}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    // 5 lies at 1.5 of the way from 2 to 4 and is clamped to 1.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 5), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 5), 0.0f) << "a degenerate range never divides by zero";
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // A roll of 90 then a yaw of 90: the right axis first turns up (roll), the yaw leaves it up.
    const Quaternion q = Quaternion::Euler(0, 90, 90);
    ExpectNear(q * Vector3::right(), Vector3::up());
    // The roll turns about forward and so leaves it in place; the yaw of 90 then swings it to the
    // right.
    ExpectNear(q * Vector3::forward(), Vector3::right());
    // Pitch down 90 (x) then yaw 90: forward points down.
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());
    const Vector3 e = Quaternion::Euler(30, 45, 60).eulerAngles();
    ExpectNear(e, {30, 45, 60}, 1e-2f);
}

TEST(Quaternion, EulerIsItsThreeAxisTurnsBitForBit) {
    // A run's outcome follows every rotation to the last bit: the shortcut must give AngleAxis's numbers.
    for (float x = -370.0f; x <= 370.0f; x += 37.3f) {
        for (float y = -200.0f; y <= 200.0f; y += 41.9f) {
            // Negative zero is among the angles because it can change the sign of a zero component
            // without changing its value.
            for (float z : {-90.0f, -0.0f, 0.0f, 12.5f, 180.0f}) {
                // The rightmost turn acts first, so this product rolls about z, then pitches about
                // x, then yaws about y.
                const Quaternion expected = Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
                                            Quaternion::AngleAxis(z, Vector3::forward());
                const Quaternion q = Quaternion::Euler(x, y, z);
                for (int i = 0; i < 4; ++i) {
                    // Comparing values alone would miss a sign difference, since -0.0 equals 0.0.
                    EXPECT_EQ(std::signbit(q[i]), std::signbit(expected[i])) << x << " " << y << " " << z;
                    EXPECT_EQ(q[i], expected[i]) << x << " " << y << " " << z;
                }
            }
        }
    }
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirection) {
    // The directions include one that is not of unit length and one straight up, which is parallel
    // to the usual up axis and so gives no sideways axis by itself.
    for (Vector3 d : {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(1, 1, 1), Vector3(0, 1, 0)}) {
        ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
    }
    // A zero direction has no heading, and the result leaves forward unturned.
    ExpectNear(Quaternion::LookRotation(Vector3::zero()) * Vector3::forward(), Vector3::forward());
}

TEST(Gradient, BlendsKeysAndClampsTime) {
    Gradient g;
    const GradientColorKey colors[] = {{Color::red(), 0.0f}, {Color::blue(), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    g.SetKeys(colors, 2, alphas, 2);
    const Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
    // Times outside 0 to 1 read the nearest end: -3 gives the first key and 7 the last.
    EXPECT_EQ(g.Evaluate(-3.0f), Color::red());
    EXPECT_EQ(g.Evaluate(7.0f).b, 1.0f);
}

TEST(Random, RangesAndRepeatability) {
    Random::InitState(42);
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, so 3 must not appear, while the float
        // range may reach both ends.
        const int n = Random::Range(0, 3);
        EXPECT_TRUE(n >= 0 && n < 3);
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    const float a = Random::value();
    Random::InitState(7);
    EXPECT_EQ(a, Random::value());
}

TEST(Format, GameTextFormats) {
    EXPECT_EQ(Format::Sub("等级 {0}", 12), "等级 12");
    EXPECT_EQ(Format::Sub("SKIN_{0}_D", 12), "SKIN_12_D");
    EXPECT_EQ(Format::Sub("{0}{1}_D", "GLAS_", "3"), "GLAS_3_D");
    EXPECT_EQ(Format::Number(2.5, "x0.0"), "x2.5");
    EXPECT_EQ(Format::Number(11.0, "x0.0"), "x11.0");
    // Here a half goes away from zero, unlike Mathf::RoundToInt, which would give 12.
    EXPECT_EQ(Format::Number(12.5, "0"), "13");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(Format::Number(-0.2, "0"), "0");
    EXPECT_EQ(Format::General(12.5f), "12.5");
    // Gives the short form of the float, not the longer digits that 0.1f shows when widened to
    // double.
    EXPECT_EQ(Format::General(0.1f), "0.1");
    EXPECT_EQ(Format::General(3.0f), "3");
}
