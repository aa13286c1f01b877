/*
 * Returns the clocks and time scale to their starting values; the maximum delta stays.
 */
#include "Time.h"

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _fixedDeltaTime = 0.02f;
    _time = 0.0;
    _fixedTime = 0.0;
    _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
    _inFixedStep = false;
}
