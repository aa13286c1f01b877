#include "TweenFixture.h"

namespace {

using TweenCancel = TweenFixture;

// Cancelled by id while still in the delay, a tween, a delayed call or a sequence never does anything:
// no value written, no start, update or complete callback. Only its kill callback runs.
TEST_F(TweenCancel, ByIdDuringTheDelayNothingFires) {
    struct Case {
        const char* name;
        Tween (*make)(TweenService&, Probe&, std::vector<std::string>&);
    };
    const Case cases[] = {
        {"tween",
         [](TweenService& s, Probe& p, std::vector<std::string>&) {
             return s.To(p.Getter(), p.Setter(), 1.0f, 1.0f).SetDelay(0.5f);
         }},
        {"delayed call",
         [](TweenService& s, Probe&, std::vector<std::string>& log) {
             return s.DelayedCall(0.5f, [&log] { log.push_back("call"); });
         }},
        {"sequence",
         [](TweenService& s, Probe& p, std::vector<std::string>& log) -> Tween {
             return s.Sequence()
                 .AppendCallback([&log] { log.push_back("call"); })
                 .Append(s.To(p.Getter(), p.Setter(), 1.0f, 1.0f))
                 .SetDelay(0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        c.make(tweens, p, log)
            .SetId(7)
            .OnStart(Log("start"))
            .OnUpdate(Log("update"))
            .OnComplete(Log("complete"))
            .OnKill(Log("kill"));
        Frame(0.25f);
        EXPECT_TRUE(tweens.IsTweening(7));
        EXPECT_EQ(tweens.Kill(7), 1);
        EXPECT_FALSE(tweens.IsTweening(7));
        Frames(8, 0.25f);
        EXPECT_EQ(p.writes, 0);
        EXPECT_EQ(log, std::vector<std::string>{"kill"});
        log.clear();
        tweens.Reset();
    }
}

TEST_F(TweenCancel, ByIdLeavesOtherIdsAndUnnamedTweensAlone) {
    Probe a, b, c;
    To(a, 1.0f, 1.0f).SetId(1);
    To(b, 1.0f, 1.0f).SetId(2);
    To(c, 1.0f, 1.0f);  // no id: not even Kill(0) matches it
    Frame(0.25f);
    EXPECT_EQ(tweens.Kill(0), 0);
    EXPECT_EQ(tweens.Kill(1, true), 1);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a.value, 1.0f) << "completed";
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
}

TEST_F(TweenCancel, ByTargetKillsOnlyThatTargetsTweens) {
    int objectA = 0, objectB = 0;
    Probe a1, a2, b;
    To(a1, 1.0f, 1.0f).SetTarget(&objectA);
    To(a2, 1.0f, 1.0f).SetTarget(&objectA).SetDelay(1.0f);
    To(b, 1.0f, 1.0f).SetTarget(&objectB);
    Frame(0.25f);
    EXPECT_EQ(tweens.KillTarget(&objectA), 2);
    EXPECT_EQ(tweens.KillTarget(nullptr), 0);
    EXPECT_FALSE(tweens.IsTweening(&objectA));
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(a1.value, 0.25f);
    EXPECT_EQ(a2.writes, 0);
    EXPECT_FLOAT_EQ(b.value, 1.0f);
}

// Three tweens A, B, C advance in that order; B's callback kills one of them mid-update. The killed one
// never advances again, the others advance exactly once per update: none is skipped or advanced twice.
enum class Hook { Update, StepComplete, Complete };
enum class Victim { Self, Earlier, Later };
struct KillCase {
    const char* name;
    Hook hook;
    Victim victim;
    bool all;  // KillAll instead of killing the victim
};
const KillCase kKillCases[] = {
    {"update kills itself", Hook::Update, Victim::Self, false},
    {"update kills an earlier tween", Hook::Update, Victim::Earlier, false},
    {"update kills a later tween", Hook::Update, Victim::Later, false},
    {"step complete kills itself", Hook::StepComplete, Victim::Self, false},
    {"complete kills itself", Hook::Complete, Victim::Self, false},
    {"complete kills an earlier tween", Hook::Complete, Victim::Earlier, false},
    {"complete kills a later tween", Hook::Complete, Victim::Later, false},
    {"update kills all", Hook::Update, Victim::Self, true},
    {"complete kills all", Hook::Complete, Victim::Self, true},
};

TEST_F(TweenCancel, KillFromInsideACallbackIsSafe) {
    for (const KillCase& c : kKillCases) {
        SCOPED_TRACE(c.name);
        Probe probes[3];
        int kills[3] = {0, 0, 0};
        int completes = 0;  // B's
        Tween ts[3];
        // B completes its (only) loop in the second update; A and C run on.
        const float durations[3] = {4.0f, 0.5f, 4.0f};
        for (int i = 0; i < 3; ++i) {
            ts[i] = To(probes[i], 1.0f, durations[i]).OnKill([&kills, i] { ++kills[i]; });
        }
        const int victim = c.victim == Victim::Self ? 1 : (c.victim == Victim::Earlier ? 0 : 2);
        int updates = 0;
        auto kill = [&, victim] {
            if (c.all) {
                tweens.KillAll();
            } else {
                ts[victim].Kill();
            }
        };
        ts[1].OnComplete([&] { ++completes; });
        switch (c.hook) {
        case Hook::Update:
            ts[1].OnUpdate([&] {
                if (++updates == 2) kill();
            });
            break;
        case Hook::StepComplete: ts[1].OnStepComplete(kill); break;
        case Hook::Complete:
            ts[1].OnComplete([&] {
                ++completes;
                kill();
            });
            break;
        }
        Frame(0.25f);
        for (const Probe& p : probes) EXPECT_EQ(p.writes, 1);
        Frame(0.25f);  // the kill happens in B's turn
        EXPECT_EQ(probes[0].writes, 2) << "A had its turn before B";
        EXPECT_EQ(probes[1].writes, 2);
        const bool laterKilled = c.all || victim == 2;
        EXPECT_EQ(probes[2].writes, laterKilled ? 1 : 2) << "C is killed before its turn, or has it once";
        const int before[3] = {probes[0].writes, probes[1].writes, probes[2].writes};
        Frames(3, 0.25f);
        for (int i = 0; i < 3; ++i) {
            const bool gone = c.all || i == victim || i == 1;  // B also ends by completing
            EXPECT_EQ(probes[i].writes, before[i] + (gone ? 0 : 3)) << "tween " << i;
            EXPECT_EQ(kills[i], gone ? 1 : 0) << "tween " << i << " kill callbacks";
        }
        // Killed before its complete callback, B never completes; killed from it, it completed once.
        const bool bKilledEarly = (c.all || victim == 1) && c.hook != Hook::Complete;
        EXPECT_EQ(completes, bKilledEarly ? 0 : 1);
        tweens.Reset();
    }
}

// Tweens made in a callback, even right after KillAll, first advance in the next update.
TEST_F(TweenCancel, TweensMadeInACallbackStartInTheNextUpdate) {
    Probe a, b, made;
    Tween madeTween;
    To(a, 1.0f, 1.0f).OnStart([&] {
        tweens.KillAll();
        madeTween = To(made, 1.0f, 1.0f);
    });
    To(b, 1.0f, 1.0f);  // still to come in the pass when the new tween is made
    Frame(0.25f);
    EXPECT_EQ(b.writes, 0);
    EXPECT_EQ(made.writes, 0);
    EXPECT_TRUE(madeTween.IsActive());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(made.value, 0.25f);
    EXPECT_EQ(a.writes, 0) << "killed in its start callback, before its first write";
}

// Completing a tween from its own update callback finishes it once its update has unwound.
TEST_F(TweenCancel, CompleteFromItsOwnCallback) {
    Probe p;
    int completes = 0, kills = 0;
    Tween t;
    t = To(p, 1.0f, 1.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
}

// A tween linked to an object dies with it, silently: no callbacks, no further writes.
TEST_F(TweenCancel, LinkToADeadObjectKillsSilently) {
    struct Case {
        const char* name;
        float delay;
        int framesBeforeDeath;
        int writesBeforeDeath;
    };
    const Case cases[] = {
        {"dead before the first update", 0.0f, 0, 0},
        {"dies during the delay", 1.0f, 2, 0},
        {"dies mid tween", 0.0f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectHandle object;
        object.slot = HandleRegistry::Acquire(object.generation);
        Probe p;
        Tween t = To(p, 1.0f, 2.0f)
                      .SetDelay(c.delay)
                      .SetLink(object)
                      .OnStart(Log("start"))
                      .OnComplete(Log("complete"))
                      .OnKill(Log("kill"));
        Frames(c.framesBeforeDeath, 0.25f);
        HandleRegistry::Release(object.slot);
        Frames(20, 0.25f);
        EXPECT_EQ(p.writes, c.writesBeforeDeath);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(log, c.writesBeforeDeath > 0 ? std::vector<std::string>{"start"} : std::vector<std::string>{});
        log.clear();
    }
}

TEST_F(TweenCancel, KillAllEndsEverythingAndCountsIt) {
    Probe a, b;
    To(a, 1.0f, 1.0f);
    tweens.DelayedCall(0.1f, Log("call"));
    tweens.Sequence().Append(To(b, 1.0f, 1.0f));
    EXPECT_EQ(tweens.ActiveCount(), 3);
    EXPECT_EQ(tweens.KillAll(), 3);
    Frames(4, 0.25f);
    EXPECT_EQ(a.writes + b.writes, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
