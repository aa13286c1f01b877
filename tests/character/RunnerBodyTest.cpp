#include "RunnerFixture.h"
#include <algorithm>
#include <set>

namespace {

// The template's figure is what the runner and its listeners rely on: eleven parts bottom to top, each
// with its string, emitter, bone (child 2) and listener, the pairs sharing a decay id, arms and head
// taken back to their reference scale at set-up, and every part in one group.
TEST_F(RunnerTest, TemplateBuildsAWholeWoundBody) {
    BuildScene();
    ASSERT_EQ(runner->stringParts.size(), 11u);
    const auto& limbs = RunnerLimbNames();
    for (int i = 0; i < 11; ++i) {
        StringPart& p = Part(i);
        EXPECT_NE(p.gameObject().name.find(limbs[static_cast<size_t>(i)]), std::string::npos) << i;
        EXPECT_EQ(p.transform().GetChild(0)->gameObject().name, "String") << i;
        ASSERT_NE(p.bone(), nullptr) << i;
        EXPECT_EQ(p.bone()->gameObject().name, "Bone") << i;
        EXPECT_EQ(Listener(i).myCharacter.get(), runner) << i;
        EXPECT_FALSE(Listener(i).myPartsGroups.empty()) << i;
        EXPECT_GT(p.Spline()->pointCount(), 16) << "the yarn winds round the limb: " << i;
        // Unwinding takes a visible moment but stays well under the listener's 2 s cap.
        EXPECT_GT(p.GetPartLenght(), 1.0f) << i;
        EXPECT_LT(p.GetPartLenght(), 8.0f) << i;
        EXPECT_EQ(p.FillAmount(), 1.0f);
        EXPECT_FALSE(p.isDead);
        EXPECT_NEAR(p.transform().localScale().x, 0.01f, 1e-6f) << "arms and head lose their authored 5 %: " << i;
    }
    EXPECT_TRUE(Part(10).isHead);
    for (auto [a, b] : {std::pair{0, 1}, {2, 3}, {6, 7}, {8, 9}}) EXPECT_EQ(Part(a).myListnerID, Part(b).myListnerID);
    std::set<int> ids;
    for (int i : {0, 2, 4, 5, 6, 8, 10}) ids.insert(Part(i).myListnerID);
    EXPECT_EQ(ids.size(), 7u) << "only the pairs share";

    std::multiset<const StringPart*> grouped;
    for (const auto& g : runner->partsGroups)
        for (const auto& p : g.groupParts) grouped.insert(p.get());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(grouped.count(&Part(i)), 1u) << i;

    // The legs' yarn is wound up the leg and the head's down from its top.
    EXPECT_LT(Part(0).Spline()->EvaluatePosition(0.0).y, Part(0).Spline()->EvaluatePosition(1.0).y);
    EXPECT_GT(Part(10).Spline()->EvaluatePosition(0.0).y, Part(10).Spline()->EvaluatePosition(1.0).y);
    EXPECT_EQ(runner->transform().localScale().x, 0.74f);
    EXPECT_EQ(Anim().currentState(), "Idle");
    EXPECT_TRUE(runner->myRigidbody->isKinematic) << "still until the level manager places it";
}

// A yarn heals the first damaged slot in priority order: head, torso, upper arms, forearms, pelvis,
// thighs, legs. A pair heals together; one yarn heals nothing past the first damaged slot.
struct HealCase {
    std::vector<int> damaged;
    std::vector<int> healed;
};
class RunnerHealTest : public RunnerTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(RunnerHealTest, HealingTakesTheFirstDamagedSlotInPriorityOrder) {
    const HealCase& c = GetParam();
    BuildScene();
    for (int i : c.damaged) Mark(i, 0.5f);
    runner->HealParts();
    Seconds(0.6f, kStep);
    for (int i = 0; i < 11; ++i) {
        const bool damaged = std::find(c.damaged.begin(), c.damaged.end(), i) != c.damaged.end();
        const bool healed = std::find(c.healed.begin(), c.healed.end(), i) != c.healed.end();
        const float expected = healed ? 1.0f : (damaged ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(Part(i).fillMultiplier, expected) << "part " << i << " of case with " << c.damaged.size() << " damaged";
        EXPECT_EQ(Part(i).killed, damaged && !healed) << "part " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Damage, RunnerHealTest,
                         ::testing::Values(HealCase{{10, 8}, {10}}, HealCase{{8, 5}, {5}}, HealCase{{9, 6, 7}, {9}},
                                           HealCase{{8, 9, 4}, {8, 9}}, HealCase{{6, 2, 0}, {6}}, HealCase{{4, 3}, {4}},
                                           HealCase{{0, 1, 3}, {3}}, HealCase{{1}, {1}}, HealCase{{0, 1}, {0, 1}},
                                           HealCase{{}, {}}));

// A heal stops the listener's decay of the pair it heals, including the one waiting to start.
TEST_F(RunnerTest, HealingALegCancelsItsPairsDecay) {
    Play();
    Listener(0).DismountMyPart();  // tears shin 0
    Listener(1).DismountMyPart();  // and shin 1, sharing its id
    EXPECT_TRUE(Part(0).isDead);
    EXPECT_TRUE(Part(1).isDead);
    Frames(3, kStep);
    runner->HealParts();
    Seconds(1.5f, kStep);
    EXPECT_FLOAT_EQ(Part(0).fillMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(Part(1).fillMultiplier, 1.0f);
    EXPECT_FALSE(Part(0).isDead);
    EXPECT_FALSE(Part(1).isDead);
    EXPECT_FALSE(Part(0).isDismounted);
    EXPECT_EQ(Anim().currentState(), "Full Body");
}

// Overall health: every part's fill, dismounted parts counting 0, over all eleven parts.
struct HealthCase {
    const char* what;
    std::vector<std::pair<int, float>> fills;
    std::vector<int> dismounted;
    float expected;
};
class RunnerHealthTest : public RunnerTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(RunnerHealthTest, MultiPartsHealthCountsDismountedPartsAsEmpty) {
    const HealthCase& c = GetParam();
    BuildScene();
    for (auto [i, f] : c.fills) Part(i).fillMultiplier = f;
    for (int i : c.dismounted) Part(i).isDismounted = true;
    EXPECT_NEAR(runner->MultiPartsHealth(), c.expected, 1e-6f) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Fills, RunnerHealthTest,
                         ::testing::Values(HealthCase{"Whole", {}, {}, 1.0f},
                                           HealthCase{"TwoHalves", {{3, 0.5f}, {7, 0.5f}}, {}, 10.0f / 11.0f},
                                           // its fill left at 0.8
                                           HealthCase{"OneDismounted", {{4, 0.8f}}, {4}, 10.0f / 11.0f},
                                           HealthCase{"AHalfAndADismounted", {{0, 0.5f}, {1, 1.0f}}, {1}, 9.5f / 11.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

// When the whole string is gone (every part empty or dismounted) the runner collapses in that frame:
// it stops, drops every bone and loses the level once.
TEST_F(RunnerTest, NoStringLeftCollapsesAndLosesOnce) {
    Play();
    for (int i = 0; i < 11; ++i) {
        Part(i).fillMultiplier = 0.0f;
        if (i % 2 == 0) Part(i).isDismounted = true;
    }
    Frames(1, kStep);
    EXPECT_FALSE(runner->isPlaying);
    EXPECT_TRUE(runner->gameOver);
    EXPECT_TRUE(game->lost);
    EXPECT_TRUE(runner->myRigidbody->isKinematic);
    EXPECT_EQ(follower->followSpeed, 0.0f);
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(Part(i).boneReleased) << i;
    EXPECT_EQ(LevelFailedEvents(), 1);
    Seconds(1.0f, kStep);
    EXPECT_EQ(LevelFailedEvents(), 1);
}

// A runner with no health left and no string meets both loss checks in one frame: still lost once.
TEST_F(RunnerTest, NoStringAndNoHealthInOneFrameLosesOnce) {
    RunnerTuning tuning;
    Play(tuning);
    runner->health = 0.0f;
    for (int i = 0; i < 11; ++i) Part(i).fillMultiplier = 0.0f;
    runner->DismountString();
    EXPECT_TRUE(runner->gameOver);
    EXPECT_EQ(LevelFailedEvents(), 1);
}

// Past the run finish an empty body does not collapse (the final roll ends the level), and a body with
// string left does not collapse at all.
TEST_F(RunnerTest, NoCollapseWithStringLeftOrPastTheFinish) {
    Play();
    for (int i = 0; i < 10; ++i) Part(i).fillMultiplier = 0.0f;
    Part(10).fillMultiplier = 0.01f;
    Frames(3, kStep);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_FALSE(game->lost);

    runner->isFinish = true;
    Part(10).fillMultiplier = 0.0f;
    Frames(3, kStep);
    EXPECT_FALSE(game->lost);
    EXPECT_FALSE(runner->gameOver);
}

// A torn part lowers the growth target by 0.2, never below 0. The listeners call the body's owner: the
// player's runner once per hit, the race opponent once per part torn.
TEST_F(RunnerTest, DecressScaleStopsAtZero) {
    struct Case {
        float before, after;
    };
    BuildScene();
    for (Case c : {Case{0.1f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.3f}, Case{2.0f, 1.8f}}) {
        runner->scaleTarget = c.before;
        runner->DecressScale();
        EXPECT_NEAR(runner->scaleTarget, c.after, 1e-6f) << c.before;
    }
    runner->scaleTarget = 1.0f;
    Listener(5).DismountMyPart();
    EXPECT_NEAR(runner->scaleTarget, 0.8f, 1e-6f);

    // The same listener on the opponent's side: every part it tears costs the opponent, not the runner.
    auto* opponent = World::Get().FindObjectOfType<StringCharacterAI>();
    ASSERT_NE(opponent, nullptr);
    opponent->scaleTarget = 2.0f;
    HealthListner& theirs = Listener(8);
    theirs.isAI = true;
    theirs.myCharacterAI = opponent;
    int alive = 0;
    for (const Ref<StringPart>& p : runner->stringParts) alive += p->isDead ? 0 : 1;
    theirs.DismountMyPart();
    int torn = alive;
    for (const Ref<StringPart>& p : runner->stringParts) torn -= p->isDead ? 0 : 1;
    ASSERT_GE(torn, 2) << "the opponent loses every tier it reaches";
    EXPECT_NEAR(opponent->scaleTarget, 2.0f - 0.2f * static_cast<float>(torn), 1e-5f);
    EXPECT_NEAR(runner->scaleTarget, 0.8f, 1e-6f);
}

// Growth eases toward its target, quickly up and slowly down, and scales the runner and its arms and
// head; the string thickens with it.
TEST_F(RunnerTest, GrowthScalesTheBodyAndThickensTheString) {
    Play();
    runner->scaleTarget = runner->maxScaleReachingTime;
    Seconds(1.0f, kStep);
    EXPECT_NEAR(runner->scale, runner->maxScaleReachingTime, 1e-3f);
    EXPECT_NEAR(runner->transform().localScale().x, 0.74f + runner->maxScale, 1e-3f);
    EXPECT_NEAR(Anim().GetFloat(StringCharacter::kGiantTarget), 1.0f, 1e-3f);
    EXPECT_NEAR(Part(8).transform().localScale().x, 0.01f + 0.0035f, 1e-5f);
    EXPECT_NEAR(Part(8).transform().localScale().y, 0.01f + 0.001f, 1e-5f);
    EXPECT_NEAR(Part(3).transform().localScale().x, 0.01f, 1e-6f) << "the legs do not thicken";

    runner->scaleTarget = 50.0f;  // over the top: cut back to full growth by the next frame
    Frames(1, kStep);
    EXPECT_EQ(runner->scaleTarget, runner->maxScaleReachingTime);

    runner->scaleTarget = 0.0f;
    Frames(10, kStep);
    const float shrinking = runner->scale;
    EXPECT_GT(shrinking, 0.5f * runner->maxScaleReachingTime) << "shrinking is slow (rate 2)";

    runner->SetStringThikness(0.23f);
    Seconds(0.2f, kStep);
    const auto* tube = Part(2).transform().GetChild(0)->gameObject().GetComponent<TubeGenerator>();
    EXPECT_FLOAT_EQ(tube->size, 0.23f);
}

// The runner's small controls.
TEST_F(RunnerTest, FreezeAndPauseStopTheRunner) {
    Play();
    Seconds(0.5f, kStep);
    runner->PauseRunning();
    Frames(1, kStep);
    EXPECT_EQ(follower->followSpeed, 0.0f);
    runner->UnpauseRunning();
    Frames(5, kStep);
    EXPECT_GT(follower->followSpeed, 0.0f);

    runner->transform().SetLocalPosition({2.0f, runner->transform().localPosition().y, 0});
    EXPECT_TRUE(runner->IsInRange());
    runner->transform().SetLocalPosition({2.65f, runner->transform().localPosition().y, 0});
    EXPECT_FALSE(runner->IsInRange());

    runner->Freeze(false);
    EXPECT_TRUE(runner->myRigidbody->isKinematic);
    EXPECT_EQ(follower->followSpeed, 0.0f);
    EXPECT_FALSE(game->lost);
}

}  // namespace
