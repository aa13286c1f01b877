#pragma once
#include <functional>
#include <vector>

class IPhysicsStep;

// The one place that decides the order of a frame:
//   1. clocks advance (unscaled Δt capped at 1/3 s; scaled = unscaled × time scale); asynchronous scene
//      loads asked for last frame complete;
//   2. physics steps of 0.02 s of scaled time, as many as the scaled time allows, each: Start of new
//      components, FixedUpdate, physics-step tweens, simulation with its contacts, routines waiting for
//      the physics step;
//   3. input is sampled and outside services tick; Start; Update; routines (next frame, seconds);
//      frame tweens (scaled and unscaled); LateUpdate;
//   4. drawing (window front end only);
//   5. routines waiting for the end of the frame; deferred destroys; scene loads asked for this frame.
class MainLoop {
public:
    static MainLoop& Get();

    void SetPhysics(IPhysicsStep* physics) { _physics = physics; }
    IPhysicsStep* physics() const { return _physics; }
    // Called every frame before Update with the unscaled Δt (outside services, input sources).
    void AddFrameService(std::function<void(float unscaledDt)> service);
    void SetRenderer(std::function<void()> render) { _render = std::move(render); }
    void SetInputSampler(std::function<void()> sample) { _sampleInput = std::move(sample); }

    // Runs one frame of `realDt` seconds of real time.
    void Frame(float realDt);

    // Drives a front end's frames: calls `frame` until it returns false, then `finish` once. On a desktop
    // this is a plain loop and Drive returns after `finish`. In a browser the page's display refreshes
    // call `frame` (requestAnimationFrame paces them), so Drive does not return: the caller's locals stay
    // where they are for the frames to use, and `finish` runs at the end of the last frame.
    static void Drive(std::function<bool()> frame, std::function<void()> finish);
    // True where the frames belong to a browser page: it paces them, and a frame must never wait or
    // sleep (the page would freeze for as long).
    static bool drivenByPage();
    // Clears clocks and the step accumulator; keeps the services (tests call it between cases).
    void ResetClock();
    void ClearServices();

    // Ends the engine before the program does, in the one order that is safe: every game object first
    // (their components stop their routines, cancel their tweens and leave physics as they go, while all
    // of those still work), then the scenes' bookkeeping, routines and tweens that no object owns, and
    // the frame services. The engine's singletons are never destroyed, so nothing of theirs runs later
    // in whatever order the exit handlers pick. The engine can be used again afterwards (tests).
    void Shutdown();

private:
    IPhysicsStep* _physics = nullptr;
    std::vector<std::function<void(float)>> _services;
    std::function<void()> _render;
    std::function<void()> _sampleInput;
    double _accumulator = 0.0;
};
