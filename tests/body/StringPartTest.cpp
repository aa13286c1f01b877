/*
 * Drives one string-wound part through changes of fill, health, bone and colour and checks what
 * its mesh, bone and emitter look like afterwards. Most tests build a part through the fixture,
 * which stores it in a shared rig, then call FillAmount with a sequence of values, because the
 * result depends on the state the part was already in and not just on the last value. Tables of
 * cases cover the fill states, restoring, the head's own bone rule and the timing of emission.
 * Checks that depend on time or on the end of a frame step the main loop between the call and the
 * expectation.
 */
#include "BodyFixture.h"
#include "platform/math/Gradient.h"
#include "platform/spline/SplineMesh.h"

namespace {

class StringPartTest : public BodyTest {
protected:
    // Holds nothing usable until MakeOne, or a test's own Build callback, has assigned it.
    // Building a second part replaces the pointers to the first.
    PartRig rig;

    // Builds a part of length 8 with 10 points, which the emitter positions and point indices in
    // the tests rely on. The head and bone flags are set inside the Build callback, so they are in
    // place before the first frame runs.
    void MakeOne(bool head = false, bool bone = true, bool copyFill = false) {
        Build([&] {
            rig = MakePart("Leg", 8.0f, 10, {}, copyFill);
            rig.part->isHead = head;
            rig.part->hasBone = bone;
        });
        Frames(1);
    }
    // Applies the values in order with no frame between them, so what a test sees right after this
    // comes from FillAmount itself. An empty list leaves the part as it was built.
    void Fill(const std::vector<float>& values) {
        for (float v : values) rig.part->FillAmount(v);
    }
    bool BoneOn() const { return rig.bone->transform().parent() == &rig.part->transform(); }
    // The numbers must match the local pose MakePart gives the bone. They are read relative to the
    // parent, so the parent is checked first: the same values under no parent would mean a
    // different place.
    void ExpectBoneAtRest() const {
        const Transform& b = rig.bone->transform();
        EXPECT_TRUE(BoneOn());
        EXPECT_NEAR(Vector3::Distance(b.localPosition(), Vector3(0, 1, 2)), 0.0f, 1e-4f);
        EXPECT_NEAR(b.localEulerAngles().y, 30.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(b.localScale(), Vector3(1, 2, 1)), 0.0f, 1e-5f);
    }
};

// ---- Drawing states -------------------------------------------------------------------------------

struct DrawCase {
    const char* name;
    std::vector<float> fills;
    // Expected value of shouldUpdate, which is true just while the fill lies between the two ends.
    bool partial;
    float clip;
    bool drawn;  // the path mesh's object is active
    bool dismounted;
    bool boneReleased;
    // What the getter returns, kept apart from clip because the two can differ: a full part set
    // straight to 0 stores 0 but stays clipped at 1.
    float stored;
};

class DrawingStateTest : public StringPartTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawingStateTest, FillAmountMovesBetweenFullPartialAndEmpty) {
    const DrawCase& c = GetParam();
    MakeOne();
    Fill(c.fills);
    StringPart& p = *rig.part;
    EXPECT_EQ(p.shouldUpdate, c.partial);
    // The expected clip is a float widened to double. Writing 0.0051 as a double literal would
    // fail, since the part's fill was a float before it was widened.
    EXPECT_DOUBLE_EQ(rig.tube->clipTo, static_cast<double>(c.clip));
    EXPECT_EQ(rig.mesh->activeSelf(), c.drawn);
    EXPECT_EQ(p.isDismounted, c.dismounted);
    EXPECT_EQ(p.boneReleased, c.boneReleased);
    EXPECT_EQ(BoneOn(), !c.boneReleased);
    EXPECT_FLOAT_EQ(p.FillAmount(), c.stored);
    // The string runs 8 units along +z, so a fill of 0.3 puts the clip end, and the emitter, at z
    // = 2.4. The full and empty states make no demand on the emitter here.
    if (c.partial) {
        // The emitter sits at the clip end, looking along the string.
        EXPECT_NEAR(Vector3::Distance(rig.emitter->transform().position(), Vector3(0, 0, 8.0f * c.stored)), 0.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(rig.emitter->transform().forward(), Vector3::forward()), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, DrawingStateTest,
    ::testing::Values(
        DrawCase{"FromFullStraightToZeroKeepsTheStringDrawn", {0.0f}, false, 1.0f, true, false, false, 0.0f},
        DrawCase{"ALittleBelowFullThenZeroHidesIt", {0.006f, 0.0f}, false, 0.0f, false, true, true, 0.0f},
        DrawCase{"ExactlyTheThresholdEmptiesAPartialPart", {0.5f, 0.005f}, false, 0.0f, false, true, true, 0.0f},
        DrawCase{"JustAboveTheThresholdStaysPartial", {0.5f, 0.0051f}, true, 0.0051f, true, false, false, 0.0051f},
        DrawCase{"GrowingToOneGoesFull", {0.5f, 1.0f}, false, 1.0f, true, false, false, 1.0f},
        DrawCase{"AboveOneIsStoredAsOne", {0.5f, 1.5f}, false, 1.0f, true, false, false, 1.0f},
        DrawCase{"FromEmptyStraightToOneStaysHidden", {0.5f, 0.0f, 1.0f}, false, 0.0f, false, true, true, 1.0f},
        DrawCase{"FromEmptyBackIntoPartialShowsItAndRefitsTheBone", {0.5f, 0.0f, 0.3f}, true, 0.3f, true, false, false, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeated-mesh part (the motorcycle's pieces) clips through channel 0 and is whole again when full.
TEST_F(StringPartTest, ARepeatedMeshPartClipsItsCopiesAndIsDrawnWholeAgain) {
    SplineMesh* mesh = nullptr;
    Build([&] {
        rig = MakePart("BikePiece");
        // The tube is removed so that the repeated mesh is the generator left on this object for
        // the part to find in its first frame.
        Object::Destroy(rig.tube);
        mesh = rig.mesh->AddComponent<SplineMesh>();
        mesh->AddChannel(nullptr).count = 10;
        rig.part->isMeshSpline = true;
        // The full number of copies, from which each clipped count is worked out; it has to agree
        // with the channel's count set above.
        rig.part->originalCount = 10;
    });
    Frames(1);
    ASSERT_EQ(rig.part->dynamicMesh.get(), mesh);
    // The count is the fill times 10 with the fraction dropped: 0.55 gives 5.5 and so 5 copies,
    // while the clip keeps the exact 0.55. Going back to 1 must bring back all 10, so the count
    // cannot be derived from the already reduced one.
    const struct {
        float fill;
        double channelClip;
        int count;
        bool drawn;
    } steps[] = {{0.5f, 0.5, 5, true}, {1.0f, 1.0, 10, true}, {0.55f, 0.55f, 5, true}, {0.0f, 0.0, 0, false}, {0.3f, 0.3f, 3, true},
                 {1.0f, 1.0, 10, true}};
    for (const auto& st : steps) {
        rig.part->FillAmount(st.fill);
        EXPECT_DOUBLE_EQ(mesh->channels[0].clipTo, st.channelClip) << "fill " << st.fill;
        EXPECT_EQ(mesh->channels[0].count, st.count) << "fill " << st.fill;
        EXPECT_DOUBLE_EQ(mesh->clipTo, 1.0) << "the generator keeps its whole range";
        EXPECT_EQ(rig.mesh->activeSelf(), st.drawn) << "fill " << st.fill;
    }
}

// ---- Bone ------------------------------------------------------------------------------------------

TEST_F(StringPartTest, EmptyingDropsTheBoneAsAFallingBodyThatOnlyMovesUpAndDown) {
    MakeOne();
    // Moves the part off the origin so that world and local positions differ. A bone that kept its
    // local numbers when it lost its parent would jump from x = 3 to x = 0 and fail below.
    rig.part->transform().SetPosition(Vector3(3, 0, 0));
    const Vector3 world = rig.bone->transform().position();
    Fill({0.5f, 0.0f});
    auto* body = rig.bone->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(rig.part->myBoneRigidbody.get(), body);
    // Compares the whole set of flags, so Y must stay free for the fall and rotation must not be
    // frozen either.
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
    EXPECT_EQ(rig.bone->transform().parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(rig.bone->transform().position(), world), 0.0f, 1e-4f) << "keeps its world pose";
    EXPECT_TRUE(rig.bone->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(rig.part->isDead);
}

struct RestoreCase {
    const char* name;
    bool head;
    std::vector<float> fills;
};

class ForceRestoreTest : public StringPartTest, public ::testing::WithParamInterface<RestoreCase> {};

// Runs the same checks whether the bone is still attached or already dropped, so ForceRestore has
// to cope with both and end in one state.
TEST_P(ForceRestoreTest, EndsFullAndHealthyWithTheBoneBackInItsPlace) {
    const RestoreCase& c = GetParam();
    MakeOne(c.head);
    Fill(c.fills);
    // Lowers health separately from the fill, so the restore has to reset both values and not just
    // redraw the string.
    rig.part->fillMultiplier = 0.2f;
    rig.part->ForceRestore();
    Frames(1);  // the bone's body goes at the end of the frame

    StringPart& p = *rig.part;
    EXPECT_FLOAT_EQ(p.fillMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(p.FillAmount(), 1.0f);
    EXPECT_FALSE(p.shouldUpdate);
    EXPECT_DOUBLE_EQ(rig.tube->clipTo, 1.0);
    EXPECT_TRUE(rig.mesh->activeSelf());
    EXPECT_FALSE(p.isDismounted);
    EXPECT_FALSE(p.boneReleased);
    EXPECT_EQ(p.myBoneRigidbody.get(), nullptr);
    EXPECT_EQ(rig.bone->GetComponent<Rigidbody>(), nullptr);
    ExpectBoneAtRest();
}

// FullHead restores a part that never changed. ShrinkingHead has dropped its bone while still
// partly drawn, and EmptiedHead has gone on from there to hidden.
INSTANTIATE_TEST_SUITE_P(Parts, ForceRestoreTest,
                         ::testing::Values(RestoreCase{"EmptiedLimb", false, {0.5f, 0.0f}},
                                           RestoreCase{"FullHead", true, {}},
                                           RestoreCase{"ShrinkingHead", true, {0.5f}},
                                           RestoreCase{"EmptiedHead", true, {0.5f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rest pose is recorded at the first release. If ReleaseBone recorded it again here, the
// restore would put the bone back at (5, -3, 0), where it had fallen to.
TEST_F(StringPartTest, ASecondReleaseKeepsThePoseOfTheFirst) {
    MakeOne();
    Fill({0.5f, 0.0f});                                       // the limb empties and drops its bone
    rig.bone->transform().SetPosition(Vector3(5, -3, 0));     // where it has fallen to
    rig.part->ReleaseBone();                                  // the runner collapses
    EXPECT_TRUE(rig.part->boneReleased);
    rig.part->ForceRestore();                                 // revived
    ExpectBoneAtRest();
}

struct HeadCase {
    const char* name;
    bool forceReleaseFirst;
    bool releasedAfterShrink;
    bool releasedAfterGrowth;
};

class HeadRuleTest : public StringPartTest, public ::testing::WithParamInterface<HeadCase> {};

// A head reacts to the direction of change: 0.9 and 0.8 are falls and drop the bone, 0.95 is a
// rise and returns it. The last step, from 0.95 to 0, is also a fall, yet it goes straight to
// empty and leaves the bone as it was.
TEST_P(HeadRuleTest, TheHeadDropsItsBoneAsItShrinksAndTakesItBackAsItGrows) {
    const HeadCase& c = GetParam();
    MakeOne(/*head=*/true);
    // A forced release outlasts growth: the rise to 0.95 that would return the bone leaves it off
    // in this case.
    if (c.forceReleaseFirst) rig.part->ForceReleaseBone();
    Fill({0.9f});
    EXPECT_EQ(rig.part->boneReleased, c.releasedAfterShrink);
    Fill({0.8f, 0.95f});
    EXPECT_EQ(rig.part->boneReleased, c.releasedAfterGrowth);
    EXPECT_EQ(BoneOn(), !c.releasedAfterGrowth);
    Fill({0.0f});
    EXPECT_EQ(rig.part->boneReleased, c.releasedAfterGrowth) << "emptying never drops a head's bone";
}

INSTANTIATE_TEST_SUITE_P(Head, HeadRuleTest,
                         ::testing::Values(HeadCase{"Free", false, true, false},
                                           HeadCase{"AfterForceReleaseBone", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringPartTest, ForceReleaseBoneDropsOnlyTheHeadAndMarksBonelessParts) {
    MakeOne();
    rig.part->ForceReleaseBone();
    EXPECT_FALSE(rig.part->boneReleased) << "a limb keeps its bone";
    EXPECT_FALSE(rig.part->forcedReleased);
    Fill({0.5f, 0.0f});
    EXPECT_TRUE(rig.part->boneReleased) << "and drops it when it empties";

    // The second half needs a fresh scene and physics world. The rig still points at the first
    // part until MakeOne assigns it again.
    ResetEngine();
    PhysicsWorld::Get().Reset();
    MakeOne(false, /*bone=*/false);
    rig.part->ForceReleaseBone();
    EXPECT_TRUE(rig.part->forcedReleased);
    EXPECT_TRUE(rig.part->boneReleased);
    EXPECT_TRUE(BoneOn()) << "the third child of a boneless part is not touched";
}

// Emptying sets both flags even when there is no bone to drop, so drawing the part again has to
// clear isDismounted without relying on a bone being refitted.
TEST_F(StringPartTest, ABonelessPartDrawnAgainCountsAsMountedAgain) {
    MakeOne(false, /*bone=*/false);
    Fill({0.5f, 0.0f});
    EXPECT_TRUE(rig.part->isDismounted);
    EXPECT_TRUE(rig.part->boneReleased);
    Fill({0.3f});
    EXPECT_FALSE(rig.part->isDismounted);
}

// ---- Emission --------------------------------------------------------------------------------------

struct ArmCase {
    const char* name;
    bool shouldEmit;
    bool forcedEmission;
    int decreasingFrames;
    int steadyFrames;
    bool canAdd;
    bool canEmit;
};

class EmitterArmingTest : public StringPartTest, public ::testing::WithParamInterface<ArmCase> {};

// Health is lowered here instead of the fill, and the owner copies it into the part each frame, so
// arming is tested along the path used in play.
TEST_P(EmitterArmingTest, TheFillArmsAndStopsItsEmitter) {
    const ArmCase& c = GetParam();
    MakeOne(false, true, /*copyFill=*/true);
    rig.part->shouldEmit = c.shouldEmit;
    Frames(30);  // the owner has been copying a steady fill
    rig.part->forcedEmission = c.forcedEmission;
    for (int i = 0; i < c.decreasingFrames; ++i) {
        // Even the longest run of 14 frames takes off just 0.14, so a part that starts full stays
        // far from empty and emission is not stopped by the end of the fill.
        rig.part->fillMultiplier -= 0.01f;
        Frames(1);
    }
    Frames(c.steadyFrames);  // a physics step runs in all but one frame of six
    EXPECT_EQ(rig.emitter->canAdd, c.canAdd);
    EXPECT_EQ(rig.emitter->canEmit, c.canEmit);
}

// Frames last 1/60 s, so the counts sit on either side of the limits: 5 frames are 0.083 s and 8
// are 0.133 s, around the 0.1 s limit; 9 are 0.15 s, past 0.1 but short of 0.2; 14 are 0.233 s,
// past both.
INSTANTIATE_TEST_SUITE_P(
    Timeline, EmitterArmingTest,
    ::testing::Values(ArmCase{"FirstFrameOfADecreaseAllowsAddingOnly", true, false, 1, 0, true, false},
                      ArmCase{"ArmingWaitsForATenthOfASecond", true, false, 5, 0, true, false},
                      ArmCase{"ArmingStartsTheLooseStringAfterATenthOfASecond", true, false, 8, 0, true, true},
                      ArmCase{"WithoutShouldEmitATenthIsNotEnough", false, false, 9, 0, true, false},
                      ArmCase{"WithoutShouldEmitAnUnbrokenFifthOfASecondArmsIt", false, false, 14, 0, true, true},
                      ArmCase{"ASteadyFrameWithdrawsAddingAndTheEmitterStops", true, false, 8, 3, false, false},
                      ArmCase{"ForcedEmissionKeepsEmittingOnASteadyFill", true, true, 8, 3, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A partial fill leaves the flag alone; the part has to be partial first so that 0 really empties
// it.
TEST_F(StringPartTest, AFillOfExactlyZeroClearsForcedEmission) {
    MakeOne();
    rig.part->forcedEmission = true;
    Fill({0.5f});
    EXPECT_TRUE(rig.part->forcedEmission);
    Fill({0.0f});
    EXPECT_FALSE(rig.part->forcedEmission);
}

struct EmittingCase {
    const char* name;
    std::vector<float> fills;
    bool status;
    bool canAdd;
    bool canEmit;
};

class SetEmittingTest : public StringPartTest, public ::testing::WithParamInterface<EmittingCase> {};

// canAdd simply follows the status passed in, even on an empty part, while canEmit also needs a
// fill strictly between the ends.
TEST_P(SetEmittingTest, CanEmitStaysOffAtTheEndsOfTheFill) {
    const EmittingCase& c = GetParam();
    MakeOne();
    Fill(c.fills);
    rig.part->SetEmitting(c.status);
    EXPECT_EQ(rig.emitter->canAdd, c.canAdd);
    EXPECT_EQ(rig.emitter->canEmit, c.canEmit);
}

INSTANTIATE_TEST_SUITE_P(Fills, SetEmittingTest,
                         ::testing::Values(EmittingCase{"Full", {}, true, true, false},
                                           EmittingCase{"Partial", {0.5f}, true, true, true},
                                           EmittingCase{"Empty", {0.5f, 0.0f}, true, true, false},
                                           EmittingCase{"Off", {0.5f}, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Thickness, colour, rebuilds -------------------------------------------------------------------

TEST_F(StringPartTest, ABurstOfThicknessChangesCostsOneRebuildWithTheLastValue) {
    MakeOne();
    // Building the part has already caused rebuilds, so the test counts from here and not from
    // zero.
    const int builds = rig.tube->buildCount();
    const float size = rig.tube->size;
    rig.part->SetStringTickness(0.13f, false);
    Frames(2);
    rig.part->SetStringTickness(0.18f, false);
    Frames(2);
    rig.part->SetStringTickness(0.23f, true);
    // By now 7 frames, about 0.117 s, have passed since the first request but just 0.05 s since
    // the last. The size is still the old one, so each call restarts the wait. The next 0.06 s
    // brings it to 0.11 s after the last call, which is enough.
    Frames(3);  // 0.05 s
    EXPECT_FLOAT_EQ(rig.tube->size, size);
    Seconds(0.06f);
    EXPECT_FLOAT_EQ(rig.tube->size, 0.23f);
    EXPECT_FLOAT_EQ(rig.emitter->particleSize, 0.23f);
    EXPECT_EQ(rig.tube->buildCount(), builds + 1);
}

struct ColorCase {
    float fill;
    int point;
};

class ColorAtHealthTest : public StringPartTest, public ::testing::WithParamInterface<ColorCase> {};

// The index comes from the stored fill, not from what is drawn: setting 0 on a full part leaves
// the string whole, yet point 0 is expected.
TEST_P(ColorAtHealthTest, TheLooseStringTakesThePointAtTheTruncatedFill) {
    MakeOne();
    Fill({GetParam().fill});
    EXPECT_EQ(rig.part->GetColorAtCurrenHealth(), PointColor(GetParam().point));
}

// The expected points equal the fill times the last index, 9, with the fraction dropped: 0.5 gives
// 4.5 and so 4, 0.99 gives 8.91 and so 8. Point 9 is reached at exactly 1.
INSTANTIATE_TEST_SUITE_P(TenPoints, ColorAtHealthTest,
                         ::testing::Values(ColorCase{1.0f, 9}, ColorCase{0.0f, 0}, ColorCase{0.5f, 4}, ColorCase{0.99f, 8}));

TEST_F(StringPartTest, PointColoursFollowTheGradientInEitherDirectionAndWaitForTheRebuild) {
    MakeOne();
    Gradient g;
    // Black to white makes the red value equal to the position on the gradient, so each check of r
    // reads directly where a point was sampled.
    const GradientColorKey keys[] = {{Color::black(), 0.0f}, {Color::white(), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    g.SetKeys(keys, 2, alphas, 2);
    const uint64_t version = rig.path->version();

    rig.part->SetPointsColor(g, 0.25f, 0.75f);
    EXPECT_NEAR(rig.path->GetPointColor(0).r, 0.25f, 1e-5f);
    EXPECT_NEAR(rig.path->GetPointColor(9).r, 0.75f, 1e-5f);
    // Point i of n is sampled at i / (n - 1) of the way between the two positions. For point 3 of
    // 10 that is 0.25 + 0.5 × 3/9, about 0.417.
    EXPECT_NEAR(rig.path->GetPointColor(3).r, 0.25f + 0.5f * 3.0f / 9.0f, 1e-5f);
    rig.part->SetPointsColor(g, 1.0f, 0.0f);
    EXPECT_NEAR(rig.path->GetPointColor(0).r, 1.0f, 1e-5f);
    EXPECT_NEAR(rig.path->GetPointColor(9).r, 0.0f, 1e-5f);
    EXPECT_EQ(rig.path->version(), version) << "colouring rebuilds nothing during play";

    rig.part->DelayedRebuild(1);
    EXPECT_EQ(rig.path->version(), version);
    Frames(1);
    EXPECT_GT(rig.path->version(), version) << "rebuilt at the end of the frame";
    // The evaluated path shows the new colour just after the rebuild, which is why a caller that
    // recolours points must also ask for one.
    EXPECT_NEAR(rig.path->Evaluate(0.0).color.r, 1.0f, 1e-5f);
}

// With a single point, i / (n - 1) would divide zero by zero, so this case has to fall back to the
// start position, 0.4.
TEST_F(StringPartTest, APathOfOnePointTakesTheGradientAtItsStart) {
    Build([&] { rig = MakePart("Stub", 0.0f, 1); });
    Frames(1);
    Gradient g;
    const GradientColorKey keys[] = {{Color::black(), 0.0f}, {Color::white(), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    g.SetKeys(keys, 2, alphas, 2);
    rig.part->SetPointsColor(g, 0.4f, 0.9f);
    EXPECT_NEAR(rig.path->GetPointColor(0).r, 0.4f, 1e-5f);
}

// The count is in frame ends, not seconds. With 2, the first frame passes with no rebuild and the
// second one brings it.
TEST_F(StringPartTest, DelayedRebuildWaitsForTheGivenNumberOfFrameEnds) {
    MakeOne();
    const int builds = rig.tube->buildCount();
    rig.part->DelayedRebuild(0);
    EXPECT_EQ(rig.tube->buildCount(), builds + 1) << "0 rebuilds during the call";
    rig.part->DelayedRebuild(2);
    Frames(1);
    EXPECT_EQ(rig.tube->buildCount(), builds + 1);
    Frames(1);
    EXPECT_EQ(rig.tube->buildCount(), builds + 2);
}

// The killed flag clears during the call, before health has risen. Halfway through the 0.5 s,
// health is halfway from 0.5 to 1; a frame moves it by about 0.017, so the tolerance allows for a
// few frames of slip. After 0.55 s it must rest at exactly 1, without overshooting.
TEST_F(StringPartTest, HealingTweensHealthBackToFull) {
    MakeOne();
    rig.part->fillMultiplier = 0.5f;
    rig.part->killed = true;
    rig.part->StopHealthDecrease(true, 0.5f);
    EXPECT_FALSE(rig.part->killed);
    Seconds(0.25f);
    EXPECT_NEAR(rig.part->fillMultiplier, 0.75f, 0.05f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(rig.part->fillMultiplier, 1.0f);
}

}  // namespace
