// What a headless frame leaves out must not change what the game does: the volumes that only sense
// stay off the road and keep meeting what they react to, and the yarn meshes that only drawing reads
// are current again by the time the final roll reads the body's bounds.
#include "app/Bot.h"
#include "app/Game.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/World.h"
#include "platform/spline/MeshGenerator.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "support/HeadlessGame.h"
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

class HeadlessFrameTest : public EngineTest {
protected:
    fs::path dataDir;
    std::unique_ptr<Game> game;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        dataDir = fs::temp_directory_path() / ("skein-headless-frame-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        if (game) game->Shutdown();
        game.reset();
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        fs::remove_all(dataDir);
    }

    // Boots the game headless on `level` and waits on the main menu until the runners are placed.
    void BootAt(int level) {
        game = std::make_unique<Game>(HeadlessOptions(dataDir));
        ASSERT_TRUE(game->Boot()) << game->error();
        PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
        ASSERT_TRUE(StartToMainMenu(*game));
        for (int i = 0; i < LevelManager::kPlacementFrames + 2; ++i) game->Frame(kFrame);
    }

    static bool Touch(int a, int b) { return !Physics::GetIgnoreLayerCollision(a, b); }
};

// Level 10 is a race, so both runners are there. Every trigger volume of a runner (pickup volume,
// hazard sensors, power-up volumes) is on a layer the road ignores; the pickup volumes still meet yarn;
// the power-up volumes meet yarn and none of their own runner's colliders.
TEST_F(HeadlessFrameTest, TheRunnersSensingVolumesStayOffTheRoadAndMeetWhatTheyReactTo) {
    BootAt(10);
    const int ground = LayerMask::NameToLayer("Ground"), yarn = LayerMask::NameToLayer("Yarn");
    ASSERT_GE(ground, 0);
    ASSERT_GE(yarn, 0);
    const auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    const auto* opponent = World::Get().FindObjectOfType<StringCharacterAI>();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(opponent, nullptr);
    for (const GameObject* root : {&runner->gameObject(), &opponent->gameObject()}) {
        std::vector<Collider*> colliders;
        root->GetComponentsInChildren<Collider>(colliders, true);
        std::vector<const Collider*> powerUps;
        int pickups = 0;
        for (const Collider* c : colliders) {
            const GameObject& go = c->gameObject();
            const std::string where = root->name + "/" + go.name + " on " + LayerMask::LayerToName(go.layer);
            if (!c->isTrigger) continue;
            EXPECT_FALSE(Touch(go.layer, ground)) << where;
            if (go.name == "Trigger") {
                ++pickups;
                EXPECT_TRUE(Touch(go.layer, yarn)) << where;
            }
            if (go.name == "MagnetRange" || go.name == "Shield" || go.name == "Shield2") powerUps.push_back(c);
        }
        EXPECT_EQ(pickups, 1) << root->name;
        for (const Collider* p : powerUps) {
            EXPECT_TRUE(Touch(p->gameObject().layer, yarn)) << p->gameObject().name;
            for (const Collider* c : colliders) {
                if (c == p || c->gameObject().name == "MagnetRange" || c->gameObject().name == "Shield" ||
                    c->gameObject().name == "Shield2") {
                    continue;
                }
                EXPECT_FALSE(Touch(p->gameObject().layer, c->gameObject().layer))
                    << p->gameObject().name << " meets " << c->gameObject().name;
            }
        }
    }
}

// Without a window the body's yarn meshes are not built while the runner runs; from the run finish on
// they are, so every bounds the roll reads is that of a mesh built from the part's present state.
TEST_F(HeadlessFrameTest, TheFinalRollReadsMeshesBuiltForIt) {
    BootAt(1);
    auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->stringParts.size(), 11u);
    const auto builds = [&] {
        int n = 0;
        for (const Ref<StringPart>& p : runner->stringParts) n += p->dynamicMesh->buildCount();
        return n;
    };
    Bot bot;
    int64_t frame = 0;
    for (; frame < 120; ++frame) {
        bot.Feed(frame);
        game->Frame(kFrame);
    }
    ASSERT_TRUE(runner->isPlaying);
    const int buildsAtTwoSeconds = builds();
    for (; frame < 240; ++frame) {
        bot.Feed(frame);
        game->Frame(kFrame);
    }
    EXPECT_EQ(builds(), buildsAtTwoSeconds) << "two seconds of running built no yarn mesh";

    for (; frame < 60 * 60 && !runner->isFinalRun; ++frame) {
        bot.Feed(frame);
        game->Frame(kFrame);
    }
    ASSERT_TRUE(runner->isFinalRun) << "the bot reached the final roll";
    int checked = 0;
    for (int i = 0; i < 30 && runner->isFinalRun; ++i, ++frame) {
        bot.Feed(frame);
        game->Frame(kFrame);
        for (const Ref<StringPart>& p : runner->stringParts) {
            if (p->FillAmount() <= 0.0f) continue;
            MeshGenerator& tube = *p->dynamicMesh;
            const MeshFilter* filter = tube.GetComponent<MeshFilter>();
            ASSERT_TRUE(filter != nullptr && filter->sharedMesh) << p->gameObject().name << " has a mesh to read";
            const Mesh& mesh = *filter->sharedMesh;
            const Bounds read = mesh.bounds();
            tube.RebuildImmediate();  // what a build from the present state gives
            EXPECT_EQ(read.center, mesh.bounds().center) << p->gameObject().name;
            EXPECT_EQ(read.extents, mesh.bounds().extents) << p->gameObject().name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}
}  // namespace
