#pragma once
#include "platform/tween/TweenService.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A float the tests tween, counting the writes the tween makes to it.
struct Probe {
    float value = 0.0f;
    int writes = 0;

    std::function<float()> Getter() {
        return [this] { return value; };
    }
    std::function<void(float)> Setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

// Its own service, stepped by hand: Frame is one frame update of dt seconds at time scale `scale`
// (scaled dt = dt × scale, unscaled dt = dt), as the engine's loop calls it.
class TweenFixture : public ::testing::Test {
protected:
    TweenService tweens;
    std::vector<std::string> log;

    void Frame(float dt, float scale = 1.0f) { tweens.Update(UpdateType::Normal, dt * scale, dt); }
    void Frames(int n, float dt, float scale = 1.0f) {
        for (int i = 0; i < n; ++i) Frame(dt, scale);
    }
    void Physics(float step = 0.02f) { tweens.Update(UpdateType::Fixed, step, step); }

    Tween To(Probe& p, float end, float duration) { return tweens.To(p.Getter(), p.Setter(), end, duration); }
    std::function<void()> Log(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};
