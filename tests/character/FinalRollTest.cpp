#include "RunnerFixture.h"
#include "body/StringEmitter.h"
#include "character/YarnBall.h"
#include "platform/scene/ContactDispatch.h"
#include "track/BonusBox.h"

namespace {
// The runner's scene with the main scene's run finish gate across the road at z 10 (the runner
// starts at z 0 and travels +z).
class FinalRollTest : public RunnerTest {
protected:
    static constexpr float kGateZ = 10.0f;

    void AddRunFinish() {
        Build([] {
            GameObject* gate = GameObject::Create("RunFinish");
            gate->tag = "Run Finish";
            gate->transform().SetPosition({0, 0, kGateZ});
            auto* box = gate->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {14, 6, 1};
            box->center = {0, 3, 0};
        });
    }
    GameObject* AddBonusBox(float z, int reward) {
        GameObject* go = nullptr;
        Build([&] {
            go = GameObject::Create("Bonus Box");
            go->tag = "Bonus Box";
            go->transform().SetPosition({0, 1.25f, z});
            go->AddComponent<BoxCollider>()->size = {2.5f, 2.5f, 2.5f};
            go->AddComponent<BonusBox>()->myReward = reward;
        });
        return go;
    }
    void SetAllFills(float fill) {
        for (const Ref<StringPart>& p : runner->stringParts) p->fillMultiplier = fill;
    }
    float FollowerZ() const { return follower->transform().position().z; }
};

struct ScoreCase {
    const char* name;
    float growth;  // scaleTarget at the gate
    float fill;    // every part's string left
    float score;
    float ballSize;  // additionalS
};

class RollScoreTest : public FinalRollTest, public testing::WithParamInterface<ScoreCase> {};
}  // namespace

// Growth up to 3.2 and the string left each add up to 120 units to a roll of 40; the ball starts
// larger the longer the roll, at most 1.5 from a roll of 260.
TEST_P(RollScoreTest, RollScoreAndBallSizeFollowGrowthAndStringLeft) {
    const ScoreCase& c = GetParam();
    RunnerTuning tuning;
    tuning.maxScaleReachingTime = 4.0f;  // so that growth can pass 3.2
    Play(tuning);
    AddRunFinish();
    runner->scaleTarget = c.growth;
    SetAllFills(c.fill);
    // At the gate, before a frame can collapse a runner without string.
    ContactDispatch::TriggerEnter(runner->gameObject(), World::Get().Find("RunFinish")->GetComponent<Collider>());
    ASSERT_TRUE(runner->isFinish);
    EXPECT_NEAR(runner->finalRunScore, c.score, 1e-3f);
    EXPECT_NEAR(runner->runTarget, runner->transform().position().z + c.score, 0.5f);
    EXPECT_TRUE(runner->shouldBeFinalRun);
    EXPECT_FALSE(runner->isFinalRun) << "the roll starts 0.25 s after the gate";
    Seconds(0.3f, kStep);
    EXPECT_NEAR(runner->additionalS, c.ballSize, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RollScoreTest,
                         testing::Values(ScoreCase{"UngrownWhole", 0.0f, 1.0f, 160.0f, 0.5f + 0.5f * 160.0f / 260.0f},
                                         ScoreCase{"FullyGrownWhole", 3.2f, 1.0f, 280.0f, 1.5f},
                                         ScoreCase{"GrowthPast32CountsAs32", 4.0f, 1.0f, 280.0f, 1.5f},
                                         ScoreCase{"HalfGrownWhole", 1.6f, 1.0f, 220.0f, 0.5f + 0.5f * 220.0f / 260.0f},
                                         ScoreCase{"ThreeQuartersOfTheString", 0.0f, 0.75f, 130.0f, 0.75f},
                                         ScoreCase{"NothingLeft", 0.0f, 0.0f, 40.0f, 0.5f + 0.5f * 40.0f / 260.0f}),
                         [](const testing::TestParamInfo<ScoreCase>& i) { return std::string(i.param.name); });

TEST_F(FinalRollTest, TheBallRollsOutItsStringAndWinsTheLevel) {
    Play();
    AddRunFinish();
    ASSERT_TRUE(RunUntil([&] { return runner->isFinish; }, 3.0f));
    EXPECT_FALSE(follower->enabled()) << "the roll moves the follower's object itself";
    Frames(1, kStep);  // the destroyed colliders go at the end of the frame
    std::vector<Collider*> colliders;
    runner->gameObject().GetComponentsInChildren<Collider>(colliders, true);
    ASSERT_EQ(colliders.size(), 1u) << "only the ball is left";
    EXPECT_NE(dynamic_cast<SphereCollider*>(colliders[0]), nullptr);
    EXPECT_TRUE(colliders[0]->enabled());

    ASSERT_TRUE(RunUntil([&] { return runner->isFinalRun; }, 1.0f));
    const float startZ = FollowerZ();
    Seconds(1.0f, kStep);
    EXPECT_NEAR(FollowerZ() - startZ, 30.0f, 1.0f) << "30 units per second along +z";
    EXPECT_NEAR(runner->health, std::abs(runner->runTarget - FollowerZ()) / runner->jumpDistance, 0.02f);
    EXPECT_LT(runner->health, 1.0f);
    EXPECT_GT(runner->health, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return !runner->isPlaying; }, 10.0f));
    EXPECT_NEAR(FollowerZ(), runner->runTarget, 2.0f) << "the string runs out at the roll's target";
    EXPECT_LE(runner->MultiPartsHealth(), 0.0f);
    EXPECT_TRUE(runner->gameOver);
    EXPECT_FALSE(runner->isFinalRun);
    EXPECT_TRUE(runner->myRigidbody->isKinematic);
    EXPECT_FALSE(game->lost);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), 1) << "the win advances the level";
}

// Once the roll is on the runner is drawn as its ball of yarn: the figure's renderers and the loose
// strings its parts trail are hidden, the ball sits on the ball collider (on the road where the collider
// sinks into it), turns with the runner, and shrinks toward its used-up share as the string unwinds.
TEST_F(FinalRollTest, TheRollIsDrawnAsABallOfYarnThatShrinksAsItUnwinds) {
    RunnerTuning tuning;
    tuning.rollBallEmptyShare = 0.4f;
    Play(tuning);
    AddRunFinish();
    YarnBall* ball = runner->GetComponentInChildren<YarnBall>();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(RunUntil([&] { return runner->isFinish; }, 3.0f));
    EXPECT_FALSE(ball->shown()) << "not while the runner curls up";
    EXPECT_FALSE(ball->turns->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return runner->isFinalRun; }, 1.0f));
    Frames(1, kStep);
    ASSERT_TRUE(ball->shown());
    ASSERT_TRUE(ball->turns->activeInHierarchy());
    ASSERT_TRUE(ball->tail->activeInHierarchy());

    std::vector<MeshRenderer*> renderers;
    runner->gameObject().GetComponentsInChildren<MeshRenderer>(renderers, true);
    int shown = 0;
    for (const MeshRenderer* m : renderers) {
        const bool inBall = m->transform().IsChildOf(&ball->transform());
        EXPECT_EQ(m->enabled(), inBall) << m->gameObject().name;
        if (inBall) ++shown;
    }
    EXPECT_EQ(shown, 2) << "the wound turns and the tail";

    const SphereCollider* collider = runner->GetComponent<SphereCollider>();
    const auto colliderRadius = [&] { return collider->radius * runner->transform().lossyScale().y; };
    const auto ballRadius = [&] { return ball->turns->transform().lossyScale().y; };
    // The collider's lowest point, or the road's surface (y 0) where the collider sinks into it.
    const auto foot = [&] { return std::max(runner->transform().TransformPoint(collider->center).y - colliderRadius(), 0.0f); };
    const auto expected = [&] { return colliderRadius() * (0.4f + 0.6f * runner->health); };
    Seconds(1.5f, kStep);
    ASSERT_TRUE(runner->isFinalRun);
    const float earlier = ballRadius();
    EXPECT_NEAR(earlier, expected(), 0.01f);
    EXPECT_NEAR(ball->turns->transform().position().y - earlier, foot(), 0.01f) << "on the ground, as the collider";
    EXPECT_LT(Quaternion::Angle(ball->turns->transform().rotation(), runner->transform().rotation()), 0.1f) << "it turns as it rolls";
    EXPECT_LT(Quaternion::Angle(ball->tail->transform().rotation(), Quaternion::identity()), 0.1f) << "the tail lies behind";
    const Bounds tail = ball->tail->GetComponent<MeshRenderer>()->bounds();
    EXPECT_LT(tail.center.z - tail.extents.z, ball->turns->transform().position().z - earlier) << "behind the ball";
    EXPECT_GT(tail.center.z - tail.extents.z, ball->turns->transform().position().z - 2.0f * earlier) << "and short";
    EXPECT_LT(tail.center.y - tail.extents.y, foot() + 0.1f * earlier) << "on the ground";
    for (const Ref<StringPart>& p : runner->stringParts) {
        const StringEmitter* emitter = p->stringEmitter.get();
        const SplineComputer* string = emitter != nullptr ? emitter->stringEffect.get() : nullptr;
        if (string == nullptr) continue;
        EXPECT_FALSE(string->GetComponent<MeshRenderer>()->enabled()) << "a loose string trailing the ball";
    }

    Seconds(2.0f, kStep);
    ASSERT_TRUE(runner->isFinalRun);
    EXPECT_LT(ballRadius(), earlier * 0.9f) << "it shrinks as it unwinds";
    EXPECT_NEAR(ballRadius(), expected(), 0.01f);
    EXPECT_NEAR(ball->turns->transform().position().y - ballRadius(), foot(), 0.01f);
}

TEST_F(FinalRollTest, GroupsUnwindOneAfterAnother) {
    Play();
    // The roll keeps the groups with string left: a spent part leaves its group, a hurt one is healed.
    Mark(10, 0.0f);  // group {10}: spent, the group goes
    Mark(8, 0.5f);   // group {8, 9}: healed, stays
    runner->GetCurrentPartsToTear();
    ASSERT_EQ(runner->currentGroupParts.size(), runner->partsGroups.size() - 1);
    EXPECT_EQ(runner->currentGroupParts[0].groupParts.size(), 2u);
    EXPECT_EQ(runner->currentGroupParts[0].groupParts[0].get(), &Part(8));
    EXPECT_FALSE(Part(8).killed) << "healed";

    // Four groups at health 0.6: the first empty, the second 40 % drawn, the last two whole.
    runner->currentGroupParts.clear();
    for (int i : {10, 5, 4, 3}) runner->currentGroupParts.push_back({{Ref<StringPart>(&Part(i))}});
    runner->isFinalRun = true;
    runner->UpdateParts(0.6f);
    EXPECT_NEAR(Part(10).FillAmount(), 0.0f, 1e-4f);
    EXPECT_NEAR(Part(5).FillAmount(), 0.4f, 1e-4f);
    EXPECT_NEAR(Part(4).FillAmount(), 1.0f, 1e-4f);
    EXPECT_NEAR(Part(3).FillAmount(), 1.0f, 1e-4f);
}

TEST_F(FinalRollTest, BonusBoxWinsWithTheBoxReward) {
    Play();
    AddRunFinish();
    // Halfway along the 160-unit roll of a whole, ungrown runner.
    AddBonusBox(kGateZ + 80.0f, 100);
    ASSERT_TRUE(RunUntil([&] { return !runner->isPlaying; }, 8.0f));
    EXPECT_FALSE(runner->gameObject().activeSelf());
    EXPECT_FALSE(runner->isFinalRun);
    EXPECT_EQ(runner->health, 0.0f);
    EXPECT_EQ(ui->multiplier->text, "+100") << "the box's gems";
    EXPECT_EQ(presentation->gemBlasts, 1) << "a 100-gem box blasts its gems";
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), 1);
    EXPECT_FALSE(game->lost);
    EXPECT_NEAR(FollowerZ(), kGateZ + 80.0f, 4.0f);
}

// A run that has ended before the finish stays lost: the gate does not start a roll.
TEST_F(FinalRollTest, LostRunsNeverRoll) {
    struct Case {
        const char* name;
        bool road;
        float fill;
    };
    for (const Case& c : {Case{"cut to nothing", true, 0.0f}, Case{"fell off", false, 1.0f}}) {
        ResetEngine();
        PhysicsWorld::Get().Reset();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        BuildScene(RunnerTuning{}, {{0, 0, 0}, {0, 0, 200}}, c.road);
        AddRunFinish();
        runner->StartPlaying();
        SetAllFills(c.fill);
        ASSERT_TRUE(RunUntil([&] { return game->lost; }, 3.0f)) << c.name;
        EXPECT_TRUE(game->isGameOver) << c.name;
        EXPECT_FALSE(runner->isPlaying) << c.name;
        Seconds(1.5f, kStep);
        EXPECT_FALSE(runner->isFinish) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), 0) << c.name;
    }
}

TEST_F(FinalRollTest, PastTheRunFinishAnEmptyBodyDoesNotLose) {
    Play();
    AddRunFinish();
    ASSERT_TRUE(RunUntil([&] { return runner->isFinish; }, 3.0f));
    SetAllFills(0.0f);
    Frames(2, kStep);
    EXPECT_FALSE(game->lost);
    ASSERT_TRUE(RunUntil([&] { return !runner->isPlaying; }, 1.0f)) << "the roll starts and wins at once";
    EXPECT_FALSE(game->lost);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), 1);
}

TEST_F(FinalRollTest, ASecondFeverRestartsTheTimeAndRestoresTheBody) {
    Play();
    runner->FeverTime(1.0f);
    EXPECT_TRUE(StringCharacter::isFever);
    Seconds(0.5f, kStep);
    Mark(3, 0.4f);
    runner->FeverTime(1.0f);  // a second fever while the first runs
    EXPECT_EQ(Part(3).fillMultiplier, 1.0f) << "the body is whole again at once";
    Seconds(0.55f, kStep);
    EXPECT_TRUE(StringCharacter::isFever) << "the first fever's end was called off";
    Seconds(0.5f, kStep);
    EXPECT_FALSE(StringCharacter::isFever) << "fever ends one second after the second one started";
    EXPECT_FALSE(Anim().GetBool(StringCharacter::kIsFever));

    runner->FeverTime(5.0f);
    runner->DisableFever();
    EXPECT_FALSE(StringCharacter::isFever);
    EXPECT_EQ(runner->characterMaterial->GetInt("_IsFever"), 0);
}

TEST_F(FinalRollTest, FinishLookAppliesOnce) {
    Play();
    runner->EnableRagdoll();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
    Time::SetTimeScale(1.0f);
    runner->EnableRagdoll();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the second call changes nothing";
}

// With the seven groups of the body the sweep lasts 0.5 + 0.7/7 s and group i starts pulsing
// 0.5/7 × i s after the first; a shine asked for while one runs only flashes the colour change.
TEST_F(FinalRollTest, ShineSweepsDownAndPulsesTheGroupsInTurn) {
    Play();
    const float n = static_cast<float>(runner->partsGroups.size());
    ASSERT_EQ(n, 7.0f);
    StringPart& last = *runner->partsGroups.back().groupParts[0];
    const Vector3 rest = last.transform().localScale();

    runner->Shine(false);
    EXPECT_TRUE(runner->isShining);
    runner->Shine(false);
    EXPECT_EQ(presentation->colourFlashes, 2);
    Frames(1, kStep);
    EXPECT_GT(runner->characterMaterial->GetFloat("_ShinePos"), -10.0f) << "the band is on the body";

    Seconds(6.0f * 0.5f / n - 0.05f, kStep);
    EXPECT_EQ(last.transform().localScale(), rest) << "the last group waits its turn";
    Seconds(0.1f, kStep);
    EXPECT_GT(last.transform().localScale().x, rest.x);
    EXPECT_TRUE(runner->isShining);
    Seconds(0.5f + 0.7f / n, kStep);
    EXPECT_FALSE(runner->isShining);
    EXPECT_EQ(runner->characterMaterial->GetFloat("_ShinePos"), -10000.0f);
    Seconds(0.5f, kStep);
    EXPECT_NEAR(last.transform().localScale().x, rest.x, 1e-4f) << "there and back once";

    runner->Shine(true);
    EXPECT_EQ(presentation->colourFlashes, 2) << "isDown does nothing";
}
