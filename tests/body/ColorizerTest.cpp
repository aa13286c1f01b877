/*
 * Checks how a body's colour list becomes a gradient and how that gradient is spread over the
 * parts' paths. The fixture builds eleven parts and a colourizer, runs one frame so the body is
 * painted, and leaves both for the test to change and read back. Because the default colours form
 * a plain ramp, a point's colour tells which gradient time it was given.
 */
#include "BodyFixture.h"
#include "body/Colorizer.h"
#include "platform/math/Random.h"
#include <array>

namespace {
// Body colours whose gradient is (t, 0, 1 − t) at every time t, so expected colours are plain numbers.
std::vector<Color> Ramp(int count) {
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i) {
        // Needs a count of at least two, since one would divide zero by zero. With eight colours,
        // entry 2 has t = 2/7.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        colors.emplace_back(t, 0.0f, 1.0f - t, 1.0f);
    }
    return colors;
}
// The ramp is linear in each channel, so this also holds between two keys.
Color RampAt(float t) { return {t, 0.0f, 1.0f - t, 1.0f}; }

// Compares channel by channel with a small tolerance, because the gradient interpolates in floats.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Its strong green occurs nowhere in the ramp, whose green is 0, so a replaced entry can't pass
// for an original one.
const Color kYarn{0.2f, 0.9f, 0.1f, 1.0f};

class ColorizerTest : public BodyTest {
protected:
    Colorizer* colorizer = nullptr;
    std::vector<PartRig> parts;

    // A body of eleven three-point parts and its colourizer with eight ramp colours.
    template <class Configure>
    void BuildBody(Configure&& configure) {
        // Three points give each part a start, a middle and an end to check. No fill copier is
        // added, as these tests look at colour alone.
        Build([&] {
            GameObject* runner = GameObject::Create("Runner");
            colorizer = runner->AddComponent<Colorizer>();
            for (int i = 0; i < 11; ++i) {
                parts.push_back(MakePart("part", 2.0f, 3, Vector3(static_cast<float>(i), 0, 0), false));
                colorizer->_stringParts.emplace_back(parts.back().part);
            }
            colorizer->characterColors = Ramp(8);
            colorizer->octavesCount = 8;
            // Runs after the defaults and before the first frame, so a test's settings are in
            // place when the body is first painted.
            configure(*colorizer);
        });
        Frames(1, kStep);
    }
    void BuildBody() {
        BuildBody([](Colorizer&) {});
    }
};
}  // namespace

TEST_F(ColorizerTest, PaintsEachPartWithItsStretchOfTheBodyGradient) {
    BuildBody();
    // Gradient times of a part's first and last point; the middle point takes their average. Part
    // 6 runs from 0.65 down to 0.55, so its middle shows time 0.6. From part 4 on the stretches
    // run backwards.
    const std::array<std::array<float, 2>, 11> stretches{{
        {0, 0.1f}, {0, 0.1f}, {0.1f, 0.2f}, {0.1f, 0.2f}, {0.3f, 0.2f}, {0.75f, 0.3f},
        {0.65f, 0.55f}, {0.65f, 0.55f}, {0.75f, 0.65f}, {0.75f, 0.65f}, {1, 0.75f},
    }};
    for (size_t i = 0; i < stretches.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "part " << i);
        const auto [from, to] = stretches[i];
        const SplineComputer& path = *parts[i].path;
        ExpectColorNear(path.GetPointColor(0), RampAt(from));
        ExpectColorNear(path.GetPointColor(1), RampAt((from + to) / 2));
        ExpectColorNear(path.GetPointColor(2), RampAt(to));
    }
}

TEST_F(ColorizerTest, TheGradientHasOneKeyPerOctaveAndOpaqueAlpha) {
    BuildBody([](Colorizer& c) {
        c.characterColors = {Color::red(), Color::green(), Color::blue(), Color::white()};
        c.octavesCount = 3;  // the fourth colour stays out of the body
    });
    // Three octaves put the keys at times 0, 0.5 and 1. Part 10 starts at time 1 and so shows the
    // last key, blue, not the unused white.
    const Gradient& g = colorizer->characterColor;
    ASSERT_EQ(g.colorKeyCount(), 3);
    EXPECT_EQ(g.colorKey(1).color, Color::green());
    EXPECT_FLOAT_EQ(g.colorKey(1).time, 0.5f);
    EXPECT_FLOAT_EQ(g.colorKey(2).time, 1.0f);
    ASSERT_EQ(g.alphaKeyCount(), 1);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 1.0f);
    ExpectColorNear(parts[10].path->GetPointColor(0), Color::blue());
}

// The last entry replaced is (1 − at) × (octaves − 1), rounded to the nearest whole number and to
// the even one on a tie. For eight octaves at 0.7 that is 0.3 × 7 = 2.1, so entries 0 to 2 turn to
// yarn.
TEST_F(ColorizerTest, ReplaceColorFillsTheBottomEntriesUpToTheRoundedHealthStep) {
    const struct {
        int octaves;
        float at;
        int lastReplaced;
    } cases[] = {
        {8, 1.0f, 0},  // full health: only the bottom entry
        {8, 0.0f, 7},  // no health: the whole body
        {8, 0.5f, 4},  // 3.5 rounds to the even 4
        {6, 0.5f, 2},  // 2.5 rounds to the even 2
        {8, 0.7f, 2},  // 2.1
        {8, 0.6f, 3},  // 2.8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.octaves << " octaves, at " << c.at);
        // BuildBody appends its rigs, so the last case's must be dropped first.
        parts.clear();
        BuildBody([&](Colorizer& z) { z.octavesCount = c.octaves; });
        const std::vector<Color> before = colorizer->characterColors;
        colorizer->ReplaceColor(kYarn, c.at);
        ASSERT_EQ(colorizer->characterColors.size(), before.size()) << "nothing is inserted";
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(colorizer->characterColors[static_cast<size_t>(i)], i <= c.lastReplaced ? kYarn : before[static_cast<size_t>(i)])
                << "entry " << i;
        }
    }
}

// The list grows to nine while the gradient still takes eight, so old entry 6 becomes the top key
// and old entry 7 stays in the list unseen.
TEST_F(ColorizerTest, InsertColorPushesTheYarnInAtTheBottomAndTheTopColourOut) {
    BuildBody();
    const std::vector<Color> before = colorizer->characterColors;
    colorizer->InsertColor(kYarn);
    ASSERT_EQ(colorizer->characterColors.size(), 9u);
    EXPECT_EQ(colorizer->characterColors[0], kYarn);
    EXPECT_EQ(colorizer->characterColors[8], before[7]);
    EXPECT_EQ(colorizer->characterColor.colorKey(7).color, before[6]) << "the old top colour left the body";
    ExpectColorNear(parts[0].path->GetPointColor(0), kYarn);
    ExpectColorNear(parts[10].path->GetPointColor(0), before[6]);
}

TEST_F(ColorizerTest, SetGradientCopiesEightColoursAndKeepsTheRest) {
    BuildBody([](Colorizer& c) { c.characterColors.resize(10, Color::white()); });
    std::vector<Color> skin(10, kYarn);
    // Black in the tenth place would show up in the body's white tenth entry if the copy ran past
    // the eighth.
    skin[9] = Color::black();
    colorizer->SetGradient(skin);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(colorizer->characterColors[static_cast<size_t>(i)], kYarn);
    EXPECT_EQ(colorizer->characterColors[9], Color::white()) << "only the first eight are copied";
    ExpectColorNear(parts[5].path->GetPointColor(2), kYarn);
}

// The point colours change at once; the path that shows them is rebuilt in the frame, never during the
// call (a path whose points changed rebuilds itself in the next frame update).
TEST_F(ColorizerTest, NewColoursShowAfterTheFrameNotDuringTheCall) {
    BuildBody();
    SplineComputer& leg = *parts[0].path;
    for (bool force : {false, true}) {
        // The version rises when the path is rebuilt, so an equal number after the call proves the
        // rebuild was put off.
        const uint64_t built = leg.version();
        // The second round uses another colour, so it can't pass on what the first one left
        // behind.
        colorizer->characterColors.assign(8, force ? Color::black() : kYarn);
        colorizer->UpdateGradient(force);
        EXPECT_EQ(leg.version(), built) << "not during the call";
        Frames(1, kStep);
        EXPECT_GT(leg.version(), built);
        ExpectColorNear(leg.samples().front().color, force ? Color::black() : kYarn);
    }
}

TEST_F(ColorizerTest, TheOpponentPicksOneColourOnceAndIgnoresPickups) {
    const std::vector<Color> choices{Color::red(), Color::green(), Color::blue()};
    GameObject* myIcon = nullptr;
    GameObject* playerIcon = nullptr;
    // A fixed seed makes the pick the same on each run.
    Random::InitState(3);
    BuildBody([&](Colorizer& c) {
        c.isAI = true;
        c.aiColors = choices;
        myIcon = GameObject::Create("AI icon");
        myIcon->SetActive(false);
        playerIcon = GameObject::Create("Player icon");
        playerIcon->SetActive(false);
        c.myIcon = myIcon;
        c.playerIcon = playerIcon;
    });
    const Color picked = colorizer->characterColors[0];
    EXPECT_NE(std::find(choices.begin(), choices.end(), picked), choices.end());
    for (const Color& c : colorizer->characterColors) EXPECT_EQ(c, picked);
    ExpectColorNear(parts[4].path->GetPointColor(1), picked);
    EXPECT_TRUE(myIcon->activeSelf());
    EXPECT_TRUE(playerIcon->activeSelf());
    EXPECT_EQ(colorizer->myIconColor, picked * 1.25f) << "25 % brighter, alpha included";

    colorizer->InsertColor(kYarn);
    // At health 0 this would repaint a player's whole body, which makes it the strongest test that
    // the opponent ignores it.
    colorizer->ReplaceColor(kYarn, 0.0f);
    EXPECT_EQ(colorizer->characterColors.size(), 8u);
    for (const Color& c : colorizer->characterColors) EXPECT_EQ(c, picked);
    Frames(5, kStep);
    for (const Color& c : colorizer->characterColors) EXPECT_EQ(c, picked) << "chosen once";
}
