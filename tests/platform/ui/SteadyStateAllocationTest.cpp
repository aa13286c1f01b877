// The event system hit-tests the UI every frame; after warm-up that must not allocate. This file counts
// every operator new in the test program.
#include "support/AllocationCounter.h"
#include "UIFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIEventSystem.h"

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
    const long before = AllocationCounter::Count();
    for (int i = 20; i < 260; ++i) frame(i);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_GT(clicks, clicksBefore) << "the frames did click buttons";
}
