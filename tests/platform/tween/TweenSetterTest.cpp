// Setters are kept as they are given: small ones inside the tween's hot part, larger ones beside its
// record, very large ones in a std::function. Wherever a setter lives it must write the same values and
// let go of what it captured when its tween goes away.
#include "TweenFixture.h"
#include <array>
#include <memory>

namespace {

using TweenSetter = TweenFixture;

// Writes into *out; `ballast` bytes of captured state decide where the setter is kept.
template <size_t ballast>
struct Writer {
    float* out;
    std::shared_ptr<int> owner;  // shows when the setter is destroyed
    struct None {};
    [[no_unique_address]] std::conditional_t<ballast == 0, None, std::array<unsigned char, ballast>> pad{};
    void operator()(float v) const {
        if constexpr (ballast > 0) v += static_cast<float>(pad[0]);
        *out = v;
    }
};
template <size_t ballast>
using WriterTrack = ValueTrack<float, TweenSetterFor<float, Writer<ballast>>>;
static_assert(TweenTrack::kFitsInline<WriterTrack<0>>);
static_assert(!TweenTrack::kFitsInline<WriterTrack<48>> && std::is_same_v<WriterTrack<48>::Setter, Writer<48>>);
static_assert(std::is_same_v<WriterTrack<200>::Setter, std::function<void(float)>>);

template <class Setter>
std::vector<float> Play(TweenService& tweens, Setter setter, float& out) {
    tweens.To([&out] { return out; }, std::move(setter), 2.0f, 0.3f).SetLoops(3, LoopType::Yoyo).SetEase(Ease::OutBack);
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        tweens.Update(UpdateType::Normal, 1.0f / 60.0f, 1.0f / 60.0f);
        seen.push_back(out);
    }
    return seen;
}

TEST_F(TweenSetter, EveryStorageWritesTheSameValuesAndFreesItsCaptures) {
    float out = 0.0f;
    const std::vector<float> expected = Play(tweens, [&out](float v) { out = v; }, out);
    EXPECT_FLOAT_EQ(expected.back(), 2.0f) << "three yoyo plays end on the end value";

    auto owner = std::make_shared<int>(0);
    struct Case {
        const char* name;
        std::function<std::vector<float>()> play;
    };
    const Case cases[] = {
        {"in the hot part", [&] { out = 0.0f; return Play(tweens, Writer<0>{&out, owner}, out); }},
        {"beside the record", [&] { out = 0.0f; return Play(tweens, Writer<48>{&out, owner}, out); }},
        {"too large: a std::function", [&] { out = 0.0f; return Play(tweens, Writer<200>{&out, owner}, out); }},
        {"a std::function given", [&] {
             out = 0.0f;
             return Play(tweens, std::function<void(float)>(Writer<0>{&out, owner}), out);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.play(), expected);
        tweens.Update(UpdateType::Normal, 0.0f, 0.0f);  // the finished tween's slot goes back to the pool
        EXPECT_EQ(owner.use_count(), 1) << "the setter was destroyed with its tween";
    }
}

TEST_F(TweenSetter, DestroyingTheServiceFreesLiveSetters) {
    auto owner = std::make_shared<int>(0);
    float out = 0.0f;
    {
        TweenService service;
        service.To([&out] { return out; }, Writer<0>{&out, owner}, 1.0f, 1.0f);
        service.To([&out] { return out; }, Writer<48>{&out, owner}, 1.0f, 1.0f).SetLoops(-1);
        service.To([&out] { return out; }, Writer<200>{&out, owner}, 1.0f, 1.0f).SetDelay(5.0f);
        service.Update(UpdateType::Normal, 0.1f, 0.1f);
        EXPECT_EQ(owner.use_count(), 4);
    }
    EXPECT_EQ(owner.use_count(), 1);
}

TEST_F(TweenSetter, StatefulSetterKeepsItsStateAcrossUpdates) {
    int calls = 0;
    float last = -1.0f;
    tweens.To([] { return 0.0f; }, [&last, calls](float v) mutable { last = v + static_cast<float>(++calls); }, 1.0f,
              1.0f);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(last, 0.75f + 3.0f) << "the third call saw its own count";
}

// A setter runs in the middle of the update pass; what it does to its own tween or to a later one takes
// effect as the full path would have it.
TEST_F(TweenSetter, SetterReachesItsOwnAndLaterTweens) {
    enum class Act { CompleteSelf, KillLater, PauseLater, CompleteLater };
    struct Case {
        const char* name;
        Act act;
        float selfValue;   // after the second frame
        int laterWrites;   // the later tween's writes after the second frame
        float laterValue;
    };
    const Case cases[] = {
        {"completes itself: lands on its end once its setter returns", Act::CompleteSelf, 1.0f, 2, 0.5f},
        {"kills a later tween before its turn", Act::KillLater, 0.5f, 1, 0.25f},
        {"pauses a later tween before its turn", Act::PauseLater, 0.5f, 1, 0.25f},
        {"completes a later tween at once", Act::CompleteLater, 0.5f, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe later;
        float self = 0.0f;
        int frame = 0;
        int selfCompletes = 0;
        Tween first, second;
        first = tweens.To([&self] { return self; },
                          [&](float v) {
                              if (frame == 2 && v != 1.0f) {
                                  switch (c.act) {
                                  case Act::CompleteSelf: first.Complete(); break;
                                  case Act::KillLater: second.Kill(); break;
                                  case Act::PauseLater: second.Pause(); break;
                                  case Act::CompleteLater: second.Complete(); break;
                                  }
                              }
                              self = v;  // after the call: a completion that ran inside it would be overwritten
                          },
                          1.0f, 1.0f)
                    .OnComplete([&] { ++selfCompletes; });
        second = To(later, 1.0f, 1.0f);
        frame = 1;
        Frame(0.25f);
        frame = 2;
        Frame(0.25f);
        EXPECT_FLOAT_EQ(self, c.selfValue);
        EXPECT_EQ(selfCompletes, c.act == Act::CompleteSelf ? 1 : 0);
        EXPECT_EQ(first.IsActive(), c.act != Act::CompleteSelf);
        EXPECT_EQ(later.writes, c.laterWrites);
        EXPECT_FLOAT_EQ(later.value, c.laterValue);
        tweens.Reset();
    }
}

}  // namespace
