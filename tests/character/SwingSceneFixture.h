#pragma once
// A swing gap and a jump pad in a level of the real main game scene: the level file's kinds, the
// runner of the scene with its clip events, the node pool that draws the rope.
#include "body/NodePool.h"
#include "character/StringCharacter.h"
#include "content/GameContent.h"
#include "content/LevelLoader.h"
#include "flow/LevelManager.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"
#include <optional>

// 200 units along +z: road, a swing gap at z 50–60, road, a jump pad at z 100 over a jumped gap at
// z 105–110, and another at z 150 over z 155–160, road on to the finish. Percent p is z = 200 (1 − p).
constexpr const char* kSwingAndPadLevel = R"({
    "name": "Swing and Pad",
    "path": { "type": "Linear", "points": [ { "position": [0, 0, 200] }, { "position": [0, 0, 0] } ] },
    "objects": [
        { "kind": "Road", "from": 0.75, "to": 1.0 },
        { "kind": "SwingGap", "from": 0.7, "to": 0.75 },
        { "kind": "Road", "from": 0.475, "to": 0.7 },
        { "kind": "JumpPad", "percent": 0.5 },
        { "kind": "Gap", "from": 0.45, "to": 0.475, "settings": { "crossing": "jump" } },
        { "kind": "Road", "from": 0.225, "to": 0.45 },
        { "kind": "JumpPad", "percent": 0.25 },
        { "kind": "Gap", "from": 0.2, "to": 0.225, "settings": { "crossing": "jump" } },
        { "kind": "Road", "from": 0.0, "to": 0.2 },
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
        LevelLoader::Result level = loader.LoadText(kSwingAndPadLevel, "levels/000.json");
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
