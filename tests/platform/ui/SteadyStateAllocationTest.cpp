// The event system hit-tests the UI every frame; after warm-up that must not allocate. This file counts
// every operator new in the test program.
#include <cstdlib>
#include <new>
#include "UIFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIEventSystem.h"

namespace {
thread_local long allocations = 0;
}  // namespace

// GCC takes free() inside a replaced operator delete for a mismatch with new; here malloc() pairs with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {
class SteadyStateAllocationTest : public UITest {};
}  // namespace

TEST_F(SteadyStateAllocationTest, PointerHitTestsClicksAndTheLevelBarAllocateNothing) {
    int clicks = 0;
    Slider* bar = nullptr;
    Build([&] {
        for (int c = 0; c < 3; ++c) {
            Canvas* canvas = MakeCanvas("Screen", c);
            for (int i = 0; i < 8; ++i) {
                Button* b = MakeButton("Button", canvas->transform(), {-300.0f + 80.0f * i, 100.0f * c}, {120, 80});
                b->AddListener([&clicks] { ++clicks; });
            }
        }
        bar = MakeRect("LevelSlider", MakeCanvas("HUD", 9)->transform(), {0, 800}, {800, 40})->gameObject().AddComponent<Slider>();
        bar->fillRect = MakeRect("Fill", bar->transform(), {0, 0}, {0, 0});
        GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    });
    auto frame = [&](int i) {
        const bool down = i % 4 < 2;  // press for two frames, release for two: a click every four frames
        Input::FeedPointer(down, Screen({-300.0f + 10.0f * static_cast<float>(i % 60), 0}));
        bar->SetValue(static_cast<float>(i % 100) / 100.0f);
        Frames(1);
    };
    for (int i = 0; i < 20; ++i) frame(i);
    const int clicksBefore = clicks;
    const long before = allocations;
    for (int i = 20; i < 260; ++i) frame(i);
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(clicks, clicksBefore) << "the frames did click buttons";
}
