/*
 * Counts real seconds in a coroutine; StopTimer ends the counting but keeps the total, so a later
 * start continues from it.
 */
#include "Timer.h"

void Timer::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void Timer::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void Timer::StartTimer() { StartCoroutine(Count()); }

void Timer::StopTimer() { StopAllCoroutines(); }

Routine Timer::Count() {
    while (true) {
        co_await WaitForSecondsRealtime(1.0f);
        ++seconds;
    }
}
