// Effects come from pools and flights from a pool of images: once the pools have been used, firing them
// every frame allocates nothing. Allocations are counted by the test support's counting allocator.
#include "flow/Presentation.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"
#include "body/StringPart.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace {
class EffectsAllocationTest : public GameTest {};
}  // namespace

TEST_F(EffectsAllocationTest, FiringEveryEffectEachFrameAllocatesNothingOnceWarm) {
    LoadMainSceneOnly();
    ASSERT_NE(UIManager::agent, nullptr);
    Presentation& p = Presentation::Get();
    GameObject* follow = GameObject::Create("Follow");
    const StringPart* part = World::Get().FindObjectOfType<StringPart>();
    ASSERT_NE(part, nullptr);
    Renderer* torn = part->myRenderer.get();
    auto frame = [&](int i) {
        const Vector3 at(0.1f * static_cast<float>(i % 7), 1.0f, 10.0f);
        p.CreateCollectedColorGemFX(at);
        p.CreateCollectedWrongFX(at, Colors::Red, 7, 1.0f);
        p.CreateChangedColorFX(at, Colors::Blue, &follow->transform(), i % 2 == 0);
        if (i % 4 == 0) p.ShowCut(at, torn);  // sparks, a flash and a shake, a few frames apart
        p.SetSpeedLines(static_cast<float>(i % 3));
        p.CreateScreenDiamond(at);
        p.Impact(HapticType::Light);
        p.PlaySound("game_electro");
        follow->transform().SetPosition({0, 0, static_cast<float>(i)});
        Frames(1);
    };
    for (int i = 0; i < 90; ++i) frame(i);  // warm-up: pools, tween records and particle stores reach their size
    const long before = AllocationCounter::Count();
    ASSERT_GT(before, 0) << "the counter sees the scene being built";
    for (int i = 90; i < 210; ++i) frame(i);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_GT(UIManager::agent->collectedGems, 100) << "the gems flew and landed meanwhile";
}
