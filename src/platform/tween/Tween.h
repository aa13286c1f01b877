#pragma once
#include "Ease.h"
#include "TweenHandle.h"

// A tween of one value, or a delayed call. Made by Tweens::To / Value / Shake / DelayedCall; a small value
// type (service, slot, generation) that can be copied and kept freely.
class Tween : public TweenHandle<Tween> {
public:
    using TweenHandle::TweenHandle;

    Tween SetEase(Ease ease) const;  // Linear unless set
    // The end value becomes start + end; for rotations, start × end (end turns on from start, about
    // start's own axes). Applied when the tween starts, so set it before then.
    Tween SetRelative(bool relative = true) const;
};

extern template class TweenHandle<Tween>;  // instantiated in TweenHandle.cpp
