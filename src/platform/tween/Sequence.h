#pragma once
#include "Tween.h"

// A timeline of tweens and callbacks at positions in seconds from its start. The sequence drives its
// tweens (they no longer update on their own; their delay and loops play inside their slot), and a
// tween's start value is read when the sequence reaches it, so a tween appended after another on the same
// value starts where that one ended. Build it before its first update: additions are ignored once the
// sequence has started, and a tween joins only if it has not started and is in no other sequence.
// Changing a tween's delay or loops after adding it does not move what follows it.
//
// With Yoyo loops the sequence plays backwards on odd loops: its tweens run in reverse and its callbacks
// do not fire. Incremental loops play as Restart.
class Sequence : public TweenHandle<Sequence> {
public:
    using TweenHandle::TweenHandle;

    // At the end of the sequence so far.
    Sequence Append(Tween tween) const;
    // At the start position of the tween added last (by Append, Join or Insert).
    Sequence Join(Tween tween) const;
    Sequence Insert(float atSeconds, Tween tween) const;
    // Empty time at the end.
    Sequence AppendInterval(float seconds) const;
    // Empty time at the start: everything already placed moves later.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

    // A sequence can go wherever a tween can, another sequence included.
    operator Tween() const { return {_service, _slot, _generation}; }  // NOLINT: implicit on purpose
};

extern template class TweenHandle<Sequence>;  // instantiated in TweenHandle.cpp
