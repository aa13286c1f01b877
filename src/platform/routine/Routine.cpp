/*
 * Passes control between nested routines and turns each wait into a scheduler entry. Awaiting a
 * routine links it to its parent and makes it the record's leaf, the one to resume; when it ends,
 * the parent becomes the leaf again and continues at once.
 */
#include "Routine.h"
#include "RoutineScheduler.h"
#include "platform/time/Time.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.record != nullptr) p.record->leaf = p.continuation;
        return p.continuation;
    }
    // No continuation means the outermost routine has ended. The frame is not destroyed here: the
    // flag leaves that to the scheduler, and the no-op handle returns control to whoever resumed
    // it.
    if (p.record != nullptr) p.record->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = _h.promise();
    // The child takes over the parent's record because Suspend finds the record through the
    // waiting routine's promise and ignores a wait without one.
    child.record = parent.promise().record;
    child.continuation = parent;
    if (child.record != nullptr) child.record->leaf = _h;
    return _h;
}

RoutineHandle::operator bool() const { return RoutineScheduler::Get().IsRunning(*this); }

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    // The deadline is fixed when the wait begins: 0.5 seconds awaited at time 10 ends in the first
    // frame at or past 10.5.
    RoutineScheduler::Suspend(h, RoutineWait::Seconds, Time::timeAsDouble() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::Suspend(h, RoutineWait::RealSeconds, Time::unscaledTimeAsDouble() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { RoutineScheduler::Suspend(h, RoutineWait::NextFrame, 0.0); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::Suspend(h, RoutineWait::FixedStep, 0.0);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::Suspend(h, RoutineWait::EndOfFrame, 0.0);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept { RoutineScheduler::SuspendUntil(h, std::move(condition)); }
