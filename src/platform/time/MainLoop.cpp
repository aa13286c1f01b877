#include "MainLoop.h"
#include "IPhysicsStep.h"
#include "Time.h"
#include "platform/input/Input.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include <algorithm>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

MainLoop& MainLoop::Get() {
    // Never destroyed, so no exit handler can take it away from objects that still use it;
    // MainLoop::Shutdown() empties the engine in a fixed order instead.
    static MainLoop& loop = *new MainLoop;
    return loop;
}

#ifdef __EMSCRIPTEN__
namespace {
struct PageFrames {
    std::function<bool()> frame;
    std::function<void()> finish;
};

void RunPageFrame(void* arg) {
    auto& page = *static_cast<PageFrames*>(arg);
    if (page.frame()) return;
    emscripten_cancel_main_loop();
    page.finish();
    // The page offers to start again (a page cannot close itself as an app does).
    EM_ASM({
        if (Module.skeinEnded) Module.skeinEnded();
    });
}
}  // namespace
#endif

void MainLoop::Drive(std::function<bool()> frame, std::function<void()> finish) {
#ifdef __EMSCRIPTEN__
    static PageFrames page;
    page = {std::move(frame), std::move(finish)};
    // 0 frames per second: on each display refresh. `true`: the call does not return, and the stack
    // below it is kept as it is, so what the callbacks refer to stays alive.
    emscripten_set_main_loop_arg(RunPageFrame, &page, 0, true);
#else
    while (frame()) {
    }
    finish();
#endif
}

bool MainLoop::drivenByPage() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void MainLoop::AddFrameService(std::function<void(float)> service) { _services.push_back(std::move(service)); }

void MainLoop::ClearServices() {
    _services.clear();
    _render = nullptr;
    _sampleInput = nullptr;
    _physics = nullptr;
}

void MainLoop::Shutdown() {
    World::Get().Reset();
    SceneManager::Reset();
    RoutineScheduler::Get().Clear();
    Tweens::Reset();
    ClearServices();
    ResetClock();
}

void MainLoop::ResetClock() {
    _accumulator = 0.0;
    Time::Reset();
}

void MainLoop::Frame(float realDt) {
    World& world = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();

    // 1. Clocks.
    const float unscaled = std::clamp(realDt, 0.0f, Time::_maximumDeltaTime);
    const float scaled = unscaled * Time::_timeScale;
    Time::_unscaledDeltaTime = unscaled;
    Time::_deltaTime = scaled;
    Time::_unscaledTime += unscaled;
    Time::_time += scaled;
    ++Time::_frameCount;
    SceneManager::RunStartOfFrame();

    // 2. Physics steps on scaled time.
    _accumulator += scaled;
    const double step = Time::_fixedDeltaTime;
    while (_accumulator >= step - 1e-7) {
        _accumulator -= step;
        Time::_inFixedStep = true;
        Time::_fixedTime += step;
        world.RunStarts();
        world.RunFixedUpdate();
        Tweens::Update(UpdateType::Fixed, static_cast<float>(step), static_cast<float>(step));
        if (_physics != nullptr) _physics->Simulate(static_cast<float>(step));
        routines.RunFixedStep();
        Time::_inFixedStep = false;
    }

    // 3. Input, services, the frame's own work.
    if (_sampleInput) _sampleInput();
    Input::BeginFrame();
    for (size_t i = 0; i < _services.size(); ++i) _services[i](unscaled);
    world.RunStarts();
    world.RunUpdate();
    routines.RunFrame(Time::_time, Time::_unscaledTime);
    Tweens::Update(UpdateType::Normal, scaled, unscaled);
    world.RunLateUpdate();

    // 4. Drawing.
    if (_render) _render();

    // 5. End of the frame.
    routines.RunEndOfFrame();
    world.RunDeferredDestroys(scaled);
    SceneManager::RunEndOfFrame();
}
