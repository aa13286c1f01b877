#pragma once
#include <cstdint>

// The game's clocks, in seconds. The main loop writes them; everything else reads.
// Scaled time stops at time scale 0; unscaled and real time keep running. Inside a physics step
// deltaTime() is the fixed step and time() the physics clock.
class Time {
public:
    static float deltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    static float unscaledDeltaTime() { return _inFixedStep ? _fixedDeltaTime : _unscaledDeltaTime; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    // The current frame's scaled Δt, also inside its physics steps (which see their own step as deltaTime()).
    static float frameDeltaTime() { return _deltaTime; }
    // A frame longer than kLongFrameSteps physics steps of scaled time: as a rule several steps run in
    // it. Game logic that the steps must see happen through the frame (travel, steering decisions) runs
    // in such a frame's steps rather than once in its update; shorter frames keep it in the update.
    static constexpr float kLongFrameSteps = 1.5f;
    static bool isLongFrame() { return _deltaTime > kLongFrameSteps * _fixedDeltaTime; }
    static float time() { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    static double timeAsDouble() { return _inFixedStep ? _fixedTime : _time; }
    static float fixedTime() { return static_cast<float>(_fixedTime); }
    static float unscaledTime() { return static_cast<float>(_unscaledTime); }
    static double unscaledTimeAsDouble() { return _unscaledTime; }
    // Seconds since the program started, in the loop's real clock (fixed steps headless).
    static float realtimeSinceStartup() { return static_cast<float>(_unscaledTime); }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static int64_t frameCount() { return _frameCount; }
    static bool inFixedTimeStep() { return _inFixedStep; }
    static float maximumDeltaTime() { return _maximumDeltaTime; }

    // Back to a fresh start (tests and a new game session).
    static void Reset();

private:
    friend class MainLoop;
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline double _time = 0.0;
    static inline double _fixedTime = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

// Application-wide settings the game asks for.
class Application {
public:
    static inline int targetFrameRate = -1;  // frames per second the window front end paces to; -1 = display rate
    static inline bool isPlaying = true;
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
};
