// Steady play allocates nothing per frame: this program counts every operator new while a test asks.
#include "TweenFixture.h"
#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;

// Out of line, so the compiler pairs the replaced new and delete with each other, not with malloc/free.
[[gnu::noinline]] void* Take(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void Give(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Take(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }

namespace {

using TweenAllocation = TweenFixture;

TEST_F(TweenAllocation, UpdatesAllocateNothing) {
    Probe probes[300];
    for (int i = 0; i < 200; ++i) To(probes[i], 1.0f, 0.5f + 0.01f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
    for (int i = 200; i < 250; ++i) To(probes[i], 1.0f, 0.3f).SetId(i % 5).SetDelay(0.01f * i);
    for (int i = 250; i < 260; ++i) To(probes[i], 1.0f, 0.2f).SetUpdateType(UpdateType::Fixed).SetLoops(-1);
    int calls = 0;
    tweens.Sequence()
        .Append(To(probes[260], 1.0f, 0.5f))
        .AppendCallback([&calls] { ++calls; })
        .Join(To(probes[261], 2.0f, 0.25f))
        .SetLoops(-1, LoopType::Yoyo);
    tweens.Sequence().Append(To(probes[262], 1.0f, 0.5f)).SetLoops(-1, LoopType::Restart);
    Frame(1.0f / 60.0f);  // everything listed
    Physics();

    counting = true;
    for (int frame = 0; frame < 300; ++frame) {
        Physics();
        Frame(1.0f / 60.0f);
        if (frame == 100) tweens.Kill(3);  // kills and the compaction after them allocate nothing either
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(calls, 3);
}

}  // namespace
