// A swing gap and a jump pad in a level of the real main game scene: the level file's kinds, the
// runner of the scene with its clip events, the node pool that draws the rope, and the landing.
#include "body/NodePool.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "content/GameContent.h"
#include "content/LevelLoader.h"
#include "flow/LevelManager.h"
#include "platform/scene/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "support/GameHarness.h"
#include <optional>

namespace {

// 200 units along +z: road, a swing gap at z 50–60, road, a jump pad at z 100 over a jumped gap at
// z 105–110, road on to the finish. Percent p is z = 200 (1 − p).
constexpr const char* kLevel = R"({
    "name": "Swing and Pad",
    "path": { "type": "Linear", "points": [ { "position": [0, 0, 200] }, { "position": [0, 0, 0] } ] },
    "objects": [
        { "kind": "Road", "from": 0.75, "to": 1.0 },
        { "kind": "SwingGap", "from": 0.7, "to": 0.75 },
        { "kind": "Road", "from": 0.475, "to": 0.7 },
        { "kind": "JumpPad", "percent": 0.5 },
        { "kind": "Gap", "from": 0.45, "to": 0.475, "settings": { "crossing": "jump" } },
        { "kind": "Road", "from": 0.0, "to": 0.45 },
        { "kind": "FinishSection" }
    ]
})";

class SwingSceneTest : public GameTest {
protected:
    StringCharacter* runner = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        ContentProblems problems;
        std::optional<GameContent> loaded = GameContent::Load(ContentFolders::At(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets"), problems);
        ASSERT_TRUE(loaded) << (problems.empty() ? "" : problems[0].ToString());
        content = std::move(*loaded);
        const LevelLoader loader(content.levelConfig);
        LevelLoader::Result level = loader.LoadText(kLevel, "levels/000.json");
        for (const ContentProblem& p : level.problems) ADD_FAILURE() << p.ToString();
        ASSERT_TRUE(level.ok());
        content.levels[0] = level.level;
        LoadMainSceneOnly();
        Frames(LevelManager::kPlacementFrames + 2);
        runner = World::Get().FindObjectOfType<StringCharacter>();
        ASSERT_NE(runner, nullptr);
        runner->shouldDie = false;  // hazards are not what this is about
        runner->StartPlaying();
    }

    float Z() const { return runner->transform().position().z; }
    bool Landed() const { return !runner->startedSwing && !runner->pauseRunning && runner->isGrounded(); }
    static size_t FreeSplines() { return NodePool::agent != nullptr ? NodePool::agent->splines.size() : 0; }
};

TEST_F(SwingSceneTest, TheRunnerSwingsAcrossTheGapAndTheRopeGoesBackToThePool) {
    const size_t freeBefore = FreeSplines();
    ASSERT_GT(freeBefore, 0u);
    ASSERT_TRUE(RunUntil([&] { return runner->startedSwing; }, 8.0f)) << "the swing trigger before z 50";
    EXPECT_LT(Z(), 50.0f);
    ASSERT_TRUE(RunUntil([&] { return runner->isSwinging; }, 1.0f));
    StringEmitter& emitter = *runner->swingRopeParts.front()->GetComponentInChildren<StringEmitter>(true);
    ASSERT_TRUE(emitter.isSwingRope);
    ASSERT_TRUE(emitter.stringEffect) << "the rope is drawn";
    EXPECT_EQ(emitter.stringEffect->pointCount(), 2);
    Frames(20);
    const Vector3 hang = runner->hangPoint->transform().position();
    EXPECT_LT(Vector3::Distance(emitter.stringEffect->GetPointPosition(1), hang), 0.2f) << "its far end is on the hang point";
    EXPECT_LT(Vector3::Distance(emitter.stringEffect->GetPointPosition(0), emitter.transform().position()), 0.05f)
        << "its near end in the runner's hand";
    EXPECT_LT(runner->transform().position().y, 0.0f) << "down in the gap";

    ASSERT_TRUE(RunUntil([&] { return Landed(); }, 5.0f));
    EXPECT_GT(Z(), 60.0f) << "across";
    EXPECT_TRUE(runner->isPlaying);
    ASSERT_TRUE(RunUntil([&] { return !emitter.stringEffect && FreeSplines() == freeBefore; }, 3.0f))
        << "the rope is cut off and its path goes back to the pool";
    Frames(60);
    EXPECT_GT(runner->follower->followSpeed, 5.0f) << "running again";
}

TEST_F(SwingSceneTest, TheRunnerFliesOverTheJumpedGapAndLandsRunning) {
    ASSERT_TRUE(RunUntil([&] { return Z() > 70.0f && Landed(); }, 12.0f)) << "past the swing";
    ASSERT_TRUE(RunUntil([&] { return runner->pauseRunning; }, 6.0f)) << "the jump zone at z 100";
    EXPECT_LT(Z(), 101.0f);
    float highest = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        highest = std::max(highest, runner->transform().position().y);
        return runner->waitForGround;
    }, 3.0f));
    EXPECT_GT(highest, 4.0f) << "a real jump";
    ASSERT_TRUE(RunUntil([&] { return !runner->pauseRunning; }, 2.0f)) << "landed";
    EXPECT_GT(Z(), 110.0f) << "beyond the gap";
    EXPECT_TRUE(runner->isGrounded());
    Frames(60);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_GT(runner->follower->followSpeed, 5.0f) << "running again";
}

}  // namespace
