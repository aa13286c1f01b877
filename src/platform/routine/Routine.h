#pragma once
#include "FramePool.h"
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// Timed sequences written as C++20 coroutines:
//
//   Routine Hammer::Cycle() {
//       co_await WaitForSeconds(0.5f);   // scaled seconds
//       Strike();
//       co_await NextFrame();
//   }
//
// A Routine does nothing until a component starts it (Component::StartCoroutine); it then runs at once
// up to its first wait. A routine may co_await another Routine, which runs inside it.
struct RoutineRecord;

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames are recycled (FramePool).
        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_h); }
    Handle release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept {}

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// Identifies a started routine for StopCoroutine. Tests false once the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const;
};

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until };

struct RoutineRecord {
    uint64_t id = 0;
    const void* owner = nullptr;       // the component that started it
    Routine::Handle root;              // owned: destroying it destroys nested routines too
    std::coroutine_handle<> leaf;      // the innermost suspended routine, resumed on wake-up
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;
    std::function<bool()> until;
    bool finished = false;

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* record, std::size_t size) noexcept { FramePool::Free(record, size); }
};

// Waits a routine can make. Seconds are scaled game time unless named real.
struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct WaitForSeconds : WaitAwaiterBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};
struct WaitForSecondsRealtime : WaitAwaiterBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};
// Resumes in the next frame, after that frame's Update.
struct NextFrame : WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
// Resumes after the next physics step's simulation.
struct WaitForFixedUpdate : WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
// Resumes at the end of the current frame, after drawing.
struct WaitForEndOfFrame : WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
// Checked each frame after Update; resumes in the first frame the condition holds.
struct WaitUntil : WaitAwaiterBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) noexcept;
};
