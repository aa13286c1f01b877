// The world around the track as a player sees it, drawn offscreen from the real game: each theme's
// ground and scenery below and beside the road, blob shadows under the runner and the pickups, and a
// hazard that reads as one. Frames are written as PNGs to the test image folder.
#include "app/Bot.h"
#include "app/Game.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/World.h"
#include "support/AllocationCounter.h"
#include "support/OffscreenGameTest.h"
#include <algorithm>

namespace {
using WorldRenderTest = OffscreenGameTest;

bool Meadow(int r, int g, int b) { return g > r + 20 && g > b + 30; }             // the Morning theme's green ground
bool Warning(int r, int g, int b) { return r > 200 && g > 150 && b < 100; }     // a cutting piece's yellow
bool Stripe(int r, int g, int b) { return r < 70 && g < 70 && b < 80; }          // ... and its dark stripes
}  // namespace

// Level 3 is in the Morning theme: four seconds in, the road runs over a green meadow with trees beside
// it, the scissors ahead wear warning stripes, and the runner, the yarn and the gems cast blob shadows.
// The scenery's meshes do not exist until the first frame is drawn. The frame is written to skein-world.png.
TEST_F(WorldRenderTest, AThemedLevelShowsItsWorldShadowsAndAHazardThatReads) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 3, true));
    Bot bot;
    Play(game, bot, 60 * 4);
    GameObject* world = World::Get().Find("Morning Environment");
    ASSERT_NE(world, nullptr) << "the level's theme switched its world on";
    std::vector<MeshFilter*> filters;
    for (Transform* child : world->transform().children()) filters.push_back(child->gameObject().GetComponent<MeshFilter>());
    for (MeshFilter* f : filters) {
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->sharedMesh == nullptr) << "a run that has not drawn has built no scenery";
    }

    DrawTo("skein-world.png");
    size_t vertices = 0;
    for (MeshFilter* f : filters) vertices += f->sharedMesh != nullptr ? f->sharedMesh->vertices.size() : 0;
    EXPECT_GT(vertices, 1000u) << "the ground and the props were built for the frame";
    EXPECT_GT(Count(0.0f, 0.25f, 0.2f, 0.8f, Meadow) + Count(0.8f, 0.25f, 1.0f, 0.8f, Meadow), 2000)
        << "the meadow beside the road";
    EXPECT_GT(Count(0.0f, 0.15f, 1.0f, 0.9f, Warning), 40) << "the scissors' warning yellow";
    EXPECT_GT(Count(0.0f, 0.15f, 1.0f, 0.9f, Stripe), 40) << "the scissors' dark stripes";
    EXPECT_GE(renderer.shadowsDrawn(), 5) << "the runner, yarn and gems in view cast shadows";

    // Drawn again, the world, its shadows and the fading pieces allocate nothing.
    renderer.Render(width, height);
    const long long before = AllocationCounter::Count();
    renderer.Render(width, height);
    renderer.Render(width, height);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    game.Shutdown();
}
