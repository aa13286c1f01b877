#pragma once
#include "flow/Presentation.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/time/MainLoop.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include <gtest/gtest.h>
#include <functional>

// A fresh engine per test, and a clock driven by hand: Frames(n) runs n frames of dt seconds of real
// time through the real main loop (physics steps included), so a test reads like what the player sees.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() {
        World::Get().Reset();
        SceneManager::Reset();
        RoutineScheduler::Get().Clear();
        Tweens::Reset();
        MainLoop::Get().ClearServices();
        MainLoop::Get().ResetClock();
        Input::Reset();
        // The random numbers start where a fresh process starts them, so a test draws the same numbers
        // whichever tests ran before it in the program.
        Random::InitState(Random::kStartSeed);
        Presentation::Install(nullptr);  // the game's scenes install theirs; each test starts with none
    }

    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) MainLoop::Get().Frame(dt);
    }
    // Runs whole frames until at least `seconds` of real time have passed.
    static void Seconds(float seconds, float dt = kFrame) {
        const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
        while (Time::unscaledTimeAsDouble() < end) MainLoop::Get().Frame(dt);
    }

    // Builds objects the way a scene is built: dormant until the callback returns, then woken.
    template <class F>
    static void Build(F&& build) {
        World::Get().BeginBuild();
        build();
        World::Get().EndBuild();
    }
};
