/*
 * Implements what tween and sequence handles share. A handle holds no tween state: each call looks
 * the record up again through the service, slot and generation, then reads it, changes it or
 * passes it to the service. When the lookup gives null, setters and controls do nothing and
 * queries return false or zero, so a handle may outlive its tween. Setters return the handle
 * itself, as its own type, so that calls can be chained.
 */
#include "TweenHandle.h"
#include "Sequence.h"
#include "Tween.h"
#include "TweenRecord.h"
#include "TweenService.h"
#include <algorithm>
#include <limits>

template <class Self>
TweenRecord* TweenHandle<Self>::Record() const {
    return _service ? _service->Find(_slot, _generation) : nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return Record() != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    const TweenRecord* r = Record();
    // Tests the pause flag alone, so a tween still waiting out its delay counts as playing.
    return r && !r->hot->Has(TweenFlag::Paused);
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.0f;
    // With a duration of 2 s, three completed loops and position 0.5, this gives 6.5 with loops
    // and 0.5 without.
    return r->hot->position + (includeLoops ? r->hot->duration * static_cast<float>(r->hot->completedLoops) : 0.0f);
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0.0f;
    if (!includeLoops) return r->hot->duration;
    // A negative count means endless. Otherwise 2 s with 3 loops gives 6 s; the delay is not
    // included.
    if (r->loops < 0) return std::numeric_limits<float>::infinity();
    return r->hot->duration * static_cast<float>(std::max(1, r->loops));
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    const TweenRecord* r = Record();
    return r ? r->hot->completedLoops : 0;
}

// Timing of a tween inside a sequence was fixed when it was placed there.
template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
    // Once the delay has run out a new one is ignored, and a negative delay counts as zero.
    if (TweenRecord* r = Record(); r && !r->hot->Has(TweenFlag::DelayDone) && r->hot->placement != TweenPlacement::Child) {
        r->delay = std::max(0.0f, seconds);
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int count, LoopType type) const {
    if (TweenRecord* r = Record(); r && r->hot->placement != TweenPlacement::Child) {
        // Any negative count is stored as -1, the endless mark that Duration() tests, and 0
        // becomes 1.
        r->loops = count < 0 ? -1 : std::max(1, count);
        r->hot->loopType = type;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::SetId(int id) const {
    if (TweenRecord* r = Record()) {
        r->extras->id = id;
        // A separate flag marks that an id was set, so every int, 0 and -1 included, can serve as
        // one.
        r->hasId = true;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::SetTarget(const void* target) const {
    if (TweenRecord* r = Record()) r->extras->target = target;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::SetLink(ObjectHandle object) const {
    if (TweenRecord* r = Record()) {
        // The linked object is kept by the service under the slot number, not in the record, which
        // carries just the flag.
        _service->LinkOf(_slot) = object;
        r->hot->Set(TweenFlag::Linked, true);
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(bool ignoreTimeScale) const {
    if (TweenRecord* r = Record()) r->hot->Set(TweenFlag::IgnoreTimeScale, ignoreTimeScale);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::SetUpdateType(UpdateType type) const {
    if (TweenRecord* r = Record()) _service->MoveToUpdateType(*r, type);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::OnStart(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) r->extras->onStart = std::move(callback);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::OnUpdate(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) {
        // Must come before the move, which leaves the callback in an unspecified state. An empty
        // callback clears the flag.
        r->hot->Set(TweenFlag::HasOnUpdate, static_cast<bool>(callback));
        r->extras->onUpdate = std::move(callback);
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::OnStepComplete(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) r->extras->onStepComplete = std::move(callback);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::OnComplete(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) r->extras->onComplete = std::move(callback);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandle<Self>::OnKill(std::function<void()> callback) const {
    if (TweenRecord* r = Record()) r->extras->onKill = std::move(callback);
    return static_cast<const Self&>(*this);
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    if (TweenRecord* r = Record()) _service->KillRecord(*r, complete, true);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
    if (TweenRecord* r = Record()) _service->CompleteRecord(*r);
}

template <class Self>
void TweenHandle<Self>::Pause() const {
    // Position and loop count are left as they are, so Play() carries on from the same point.
    if (TweenRecord* r = Record()) r->hot->Set(TweenFlag::Paused, true);
}

template <class Self>
void TweenHandle<Self>::Play() const {
    if (TweenRecord* r = Record()) r->hot->Set(TweenFlag::Paused, false);
}

// The member bodies are visible in this source file alone, so these lines create the code that
// other files link to. Another handle type would need its own line here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;
