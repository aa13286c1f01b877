#pragma once
#include "Routine.h"
#include <memory>
#include <vector>

// Runs every started routine. The main loop wakes each kind of wait at its place in the frame.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(const void* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Clear();

    // Wake the routines waiting on these; called by the main loop.
    void RunFrame(double scaledTime, double realTime);  // NextFrame, Seconds, RealSeconds, Until
    void RunFixedStep();
    void RunEndOfFrame();

    size_t runningCount() const;

    // Used by the awaiters: which record is being resumed now.
    static void Suspend(Routine::Handle leaf, RoutineWait wait, double resumeAt);
    static void SuspendUntil(Routine::Handle leaf, std::function<bool()> condition);

private:
    void Resume(RoutineRecord& r);
    void Compact();
    void RunKind(RoutineWait kind, double scaledTime, double realTime);

    static constexpr size_t kRoom = 512;
    std::vector<std::unique_ptr<RoutineRecord>> _records;
    std::vector<std::unique_ptr<RoutineRecord>> _dead;  // reused by Compact
    bool _compacting = false;
    uint64_t _nextId = 1;
    int _depth = 0;          // resume nesting; compaction waits until the outermost pass ends
    bool _needsCompact = false;
};
