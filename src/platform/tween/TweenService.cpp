#include "TweenService.h"
#include "TweenRecord.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// "Play to the end": what Complete() and a sequence that has passed a tween advance it by.
constexpr float kToEnd = std::numeric_limits<float>::infinity();

int ListIndex(UpdateType type) { return type == UpdateType::Fixed ? 1 : 0; }
TweenPlacement PlacementOf(UpdateType type) {
    return type == UpdateType::Fixed ? TweenPlacement::Fixed : TweenPlacement::Normal;
}
int ListIndex(TweenPlacement placement) { return placement == TweenPlacement::Fixed ? 1 : 0; }
bool IsListed(TweenPlacement placement) {
    return placement == TweenPlacement::Normal || placement == TweenPlacement::Fixed;
}

void NextGeneration(TweenRecord& r) { r.generation = r.generation + 1 == 0 ? 1 : r.generation + 1; }

// Seconds a tween takes inside a sequence: delay plus every loop (one loop if it would loop for ever).
float SpanOf(const TweenRecord& r) { return r.delay + r.hot->duration * static_cast<float>(std::max(1, r.loops)); }

}  // namespace

TweenService::TweenService() = default;

template <class H>
H TweenService::HandleOf(const TweenRecord& r) {
    return H(this, r.slot, r.generation);
}
TweenService::~TweenService() = default;

// ---- making tweens

TweenRecord& TweenService::AcquireValue(float duration, TweenGetter getter) {
    TweenRecord& r = Acquire(TweenKind::Value);
    r.hot->duration = std::max(0.0f, duration);
    r.extras->getter = std::move(getter);
    return r;
}

TweenHot& TweenService::HotOf(TweenRecord& r) { return *r.hot; }
void* TweenService::LargeRoomOf(TweenRecord& r) { return r.largeTrack; }
Tween TweenService::TweenOf(const TweenRecord& r) { return HandleOf<Tween>(r); }

Tween TweenService::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                          Vector3 strength, int vibrato, bool fadeOut) {
    TweenRecord& r = Acquire(TweenKind::Value);
    r.hot->duration = std::max(0.0f, duration);
    ShakeTrack& track = r.hot->EmplaceTrack<ShakeTrack>(r.largeTrack);
    r.extras->getter = std::move(getter);
    track.setter = std::move(setter);
    track.strength = strength;
    track.segments = std::max(2, Mathf::RoundToInt(static_cast<float>(vibrato) * r.hot->duration));
    track.seed = _nextShakeSeed++;
    track.fadeOut = fadeOut;
    return HandleOf<Tween>(r);
}

Tween TweenService::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                          float strength, int vibrato, bool fadeOut) {
    return Shake(std::move(getter), std::move(setter), duration, Vector3(strength, strength, strength), vibrato,
                 fadeOut);
}

Tween TweenService::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    TweenRecord& r = Acquire(TweenKind::Call);
    r.delay = std::max(0.0f, delay);
    r.hot->Set(TweenFlag::IgnoreTimeScale, ignoreTimeScale);
    r.hot->EmplaceTrack<CallTrack>(r.largeTrack).callback = std::move(callback);
    return HandleOf<Tween>(r);
}

::Sequence TweenService::Sequence() { return HandleOf<::Sequence>(Acquire(TweenKind::Sequence)); }

// ---- pool

TweenRecord& TweenService::Rec(uint32_t slot) const { return _chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
TweenHot& TweenService::Hot(uint32_t slot) const { return _hot[slot >> kChunkBits][slot & (kChunkSize - 1)]; }

TweenRecord& TweenService::Acquire(TweenKind kind) {
    if (_free.empty()) Grow();
    const uint32_t slot = _free.back();
    _free.pop_back();
    TweenRecord& r = Rec(slot);
    r.hot->kind = kind;
    r.hot->placement = TweenPlacement::Pending;
    r.order = _nextOrder++;
    _pending.push_back(slot);
    return r;
}

// The free and pending lists grow with the pool, so making a tween from a callback never reallocates them;
// the update lists grow in MergePending, outside the pass, so their storage holds still during it.
void TweenService::Grow() {
    const uint32_t base = static_cast<uint32_t>(_chunks.size()) * kChunkSize;
    _hot.push_back(std::make_unique<TweenHot[]>(kChunkSize));
    _chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
    _extras.push_back(std::make_unique<TweenExtras[]>(kChunkSize));
    _links.push_back(std::make_unique<ObjectHandle[]>(kChunkSize));
    const size_t capacity = base + kChunkSize;
    _free.reserve(capacity);
    _pending.reserve(capacity);
    for (uint32_t i = kChunkSize; i-- > 0;) {
        Rec(base + i).slot = base + i;
        Rec(base + i).hot = &_hot.back()[i];
        _hot.back()[i].slot = base + i;
        Rec(base + i).extras = &_extras.back()[i];
        _free.push_back(base + i);
    }
}

// Only from Compact, MergePending and Reset: outside every callback.
void TweenService::Release(uint32_t slot) {
    TweenRecord& r = Rec(slot);
    for (const SequenceEntry& e : r.extras->entries) {
        if (e.IsTween()) Release(e.slot);  // a sequence's tweens belong to it
    }
    if (!r.hot->Has(TweenFlag::Killed)) NextGeneration(r);
    r.Clear();
    LinkOf(slot) = ObjectHandle();
    r.hot->placement = TweenPlacement::Free;
    _free.push_back(slot);
}

TweenRecord* TweenService::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= _chunks.size() * kChunkSize) return nullptr;
    TweenRecord& r = Rec(slot);
    if (r.generation != generation || r.hot->placement == TweenPlacement::Free || Halted(r)) return nullptr;
    return &r;
}

// Killed itself, or inside a sequence that was killed.
bool TweenService::Halted(const TweenRecord& r) const {
    if (r.hot->Has(TweenFlag::Killed)) return true;
    for (uint32_t p = r.parent; p != kNoTweenSlot;) {
        const TweenRecord& owner = Rec(p);
        if (owner.hot->Has(TweenFlag::Killed)) return true;
        p = owner.parent;
    }
    return false;
}

size_t TweenService::PoolSize() const { return _chunks.size() * kChunkSize; }

int TweenService::ActiveCount() const {
    int n = 0;
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        const TweenRecord& r = Rec(slot);
        if (r.hot->placement != TweenPlacement::Free && r.hot->placement != TweenPlacement::Child && !r.hot->Has(TweenFlag::Killed)) ++n;
    }
    return n;
}

// ---- update lists

// Drops killed and moved records, keeping the rest in creation order; the killed ones go back to the pool.
void TweenService::Compact(int list) {
    const TweenPlacement here = list == 1 ? TweenPlacement::Fixed : TweenPlacement::Normal;
    std::vector<TweenHot*>& hots = _lists[list];
    size_t kept = 0;
    for (TweenHot* h : hots) {
        if (h->placement != here) continue;  // moved away; its new holder owns it
        if (h->Has(TweenFlag::Killed)) {
            Release(h->slot);
            continue;
        }
        hots[kept++] = h;
    }
    hots.resize(kept);
    _dirty[list] = false;
}

void TweenService::MergePending(UpdateType type) {
    std::vector<TweenHot*>& list = _lists[ListIndex(type)];
    list.reserve(PoolSize());
    size_t kept = 0;
    for (const uint32_t slot : _pending) {
        TweenRecord& r = Rec(slot);
        if (r.hot->placement != TweenPlacement::Pending) continue;  // joined a sequence, or listed already
        if (r.hot->Has(TweenFlag::Killed)) {
            Release(slot);
            continue;
        }
        if (r.updateType != type) {
            _pending[kept++] = slot;
            continue;
        }
        InsertInOrder(list, r.hot);
        r.hot->placement = PlacementOf(type);
    }
    _pending.resize(kept);
}

// New records go at the back; a record moved between update types goes back to its creation place.
void TweenService::InsertInOrder(std::vector<TweenHot*>& list, TweenHot* hot) {
    const uint64_t order = Rec(hot->slot).order;
    if (list.empty() || Rec(list.back()->slot).order < order) {
        list.push_back(hot);
        return;
    }
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [this](uint64_t o, const TweenHot* h) { return o < Rec(h->slot).order; });
    list.insert(at, hot);
}

void TweenService::MoveToUpdateType(TweenRecord& r, UpdateType type) {
    if (r.updateType == type) return;
    r.updateType = type;
    if (!IsListed(r.hot->placement)) return;  // pending ones are sorted in by their next merge; children follow their sequence
    _dirty[ListIndex(r.hot->placement)] = true;
    r.hot->placement = TweenPlacement::Pending;
    _pending.push_back(r.slot);
}

// A loop of a plain tween ends inside this step and another loop follows: the end of the loop, the step
// complete callback and the new loop's first position, as Advance plays them, without its general
// cases. False, with nothing changed, when the last loop ends or the step passes more than one loop end.
// position: the tween's position moved on by the step, at or past the end of its loop.
bool TweenService::StepIntoNextLoop(TweenHot& h, float position) {
    const float d = h.duration;
    const float next = position - d;
    if (!(d > 0.0f) || !(next < d)) return false;
    TweenRecord& r = Rec(h.slot);
    if (r.loops >= 0 && h.completedLoops + 1 >= std::max(1, r.loops)) return false;
    h.position = position;
    _stepping = &h;  // a Complete() from a callback waits until the step is over, as in RunAdvance
    const bool yoyo = h.loopType == LoopType::Yoyo;
    const bool incremental = h.loopType == LoopType::Incremental;
    h.track.ApplyPresent(yoyo && (h.completedLoops & 1) != 0 ? 0.0f : 1.0f, incremental ? h.completedLoops : 0);
    bool alive = !h.Has(TweenFlag::Killed);
    if (alive) {
        ++h.completedLoops;
        h.position = next;
        alive = Fire(r, r.extras->onStepComplete);
    }
    if (alive) {
        float t = next / d;
        if (yoyo && (h.completedLoops & 1) != 0) t = 1.0f - t;
        h.track.ApplyPresent(EaseEvaluate(h.ease, t), incremental ? h.completedLoops : 0);
        if (!h.Has(TweenFlag::Killed)) FireUpdate(r);
    }
    _stepping = nullptr;
    FinishPendingComplete(h);
    return true;
}

// A Complete() asked for during the step runs now that it is over.
void TweenService::FinishPendingComplete(TweenHot& h) {
    if (!h.Has(TweenFlag::PendingComplete)) return;
    h.Set(TweenFlag::PendingComplete, false);
    TweenRecord& r = Rec(h.slot);
    if (!h.Has(TweenFlag::Killed) && r.loops >= 0) RunAdvance(r, kToEnd);
}

// Most updates of most tweens only move a started value tween on inside its current loop, with no
// callback due: that case alone, in a few steps and from the hot part only (and the end of a loop that
// another follows, in StepIntoNextLoop). False, with nothing changed, for the other loop ends, which
// Step then plays in full. The outcome is the same as Step's. For a tween that is listed here, not
// killed, started, playing, not finished and without an update callback (with its link alive, if it has
// one), and dt not negative.
[[gnu::always_inline]] inline bool TweenService::StepWithinLoop(TweenHot& h, float dt) {
    const float d = h.duration;
    const float position = h.position + dt;
    if (!(position < d)) return StepIntoNextLoop(h, position);
    h.position = position;
    float t = position / d;  // in [0, 1]
    if (h.loopType == LoopType::Yoyo && (h.completedLoops & 1) != 0) t = 1.0f - t;
    const float eased = h.ease == Ease::Linear ? t : EaseEvaluate(h.ease, t);  // linear is t itself on [0, 1]
    _stepping = &h;  // a Complete() from the setter waits until it returns, as in Advance
    h.track.ApplyPresent(eased, h.loopType == LoopType::Incremental ? h.completedLoops : 0);
    _stepping = nullptr;
    if (h.Has(TweenFlag::PendingComplete)) [[unlikely]] FinishPendingComplete(h);
    return true;
}

void TweenService::Update(UpdateType type, float scaledDt, float unscaledDt) {
    if (_updating) return;
    _updating = true;
    const int index = ListIndex(type);
    // Compact first so a record moved out and back never sits in the list twice.
    if (_dirty[index]) Compact(index);
    MergePending(type);
    const TweenPlacement here = PlacementOf(type);
    // Records made during the pass are pending, kills only mark, and the list grows only outside the pass,
    // so the list and its storage hold still.
    TweenHot* const* const list = _lists[index].data();
    const size_t count = _lists[index].size();
    // Which tweens take the plain in-loop step, tested as one word (kTweenGateMask).
    const uint32_t plain = TweenGate{here, TweenKind::Value, TweenFlag::DelayDone}.Word();
    const uint32_t plainLinked = TweenGate{here, TweenKind::Value, TweenFlag::DelayDone | TweenFlag::Linked}.Word();
    // The pass reads the hot parts in order; a record's cold part only when its tween needs more than a
    // step inside its loop. Runs of plain tweens of one track type go through that type's TweenRun.
    if (scaledDt >= 0.0f && unscaledDt >= 0.0f) {
        const TweenPass pass{list, count, scaledDt, unscaledDt};
        for (size_t i = 0; i < count;) {
            TweenHot& h = *list[i];
            const uint32_t gate = TweenGate::Of(h) & kTweenGateMask;
            if ((gate == plain || gate == plainLinked) && h.trackTag != 0) {
                const size_t next = h.track.Run(*this, pass, i);
                if (next != i) {
                    i = next;
                    continue;
                }
            }
            ++i;
            const float dt = (h.flags & TweenFlag::IgnoreTimeScale) != 0 ? unscaledDt : scaledDt;
            if (gate == plainLinked && LinkAlive(h)) {
                if (StepWithinLoop(h, dt)) continue;
            } else if (h.placement != here || h.Has(TweenFlag::Killed)) {
                continue;
            }
            Step(Rec(h.slot), dt);
        }
    } else {  // an odd step: all on the full path
        for (size_t i = 0; i < count; ++i) {
            TweenHot& h = *list[i];
            if (h.placement != here || h.Has(TweenFlag::Killed)) continue;
            Step(Rec(h.slot), (h.flags & TweenFlag::IgnoreTimeScale) != 0 ? unscaledDt : scaledDt);
        }
    }
    if (_dirty[index]) Compact(index);
    _updating = false;
}

void TweenService::Reset() {
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        TweenRecord& r = Rec(slot);
        if (r.hot->placement == TweenPlacement::Free || r.hot->placement == TweenPlacement::Child) continue;
        if (!r.hot->Has(TweenFlag::Killed)) {
            r.hot->Set(TweenFlag::Killed, true);
            NextGeneration(r);
        }
        Release(slot);
    }
    _lists[0].clear();
    _lists[1].clear();
    _pending.clear();
    _dirty[0] = _dirty[1] = false;
    _free.clear();
    for (uint32_t slot = static_cast<uint32_t>(PoolSize()); slot-- > 0;) _free.push_back(slot);
    _nextShakeSeed = 1;
}

// ---- playing

void TweenService::Step(TweenRecord& r, float dt) {
    if (r.hot->Has(TweenFlag::Linked) && !LinkAlive(*r.hot)) {
        KillRecord(r, false);
        return;
    }
    if (r.hot->Has(TweenFlag::Paused)) return;
    RunAdvance(r, dt);
}

// Advance for a tween that is not inside a sequence; a Complete() asked for from its own callbacks runs
// once the advance has unwound.
void TweenService::RunAdvance(TweenRecord& r, float dt) {
    r.hot->Set(TweenFlag::Advancing, true);
    Advance(r, dt);
    while (r.hot->Has(TweenFlag::PendingComplete) && !r.hot->Has(TweenFlag::Killed) && r.loops >= 0) {
        r.hot->Set(TweenFlag::PendingComplete, false);
        Advance(r, kToEnd);
    }
    r.hot->Set(TweenFlag::PendingComplete, false);
    r.hot->Set(TweenFlag::Advancing, false);
}

// Moves a tween dt seconds on: delay, start, loops, completion, with their callbacks. Returns early
// whenever a callback has killed the tween (or its sequence).
void TweenService::Advance(TweenRecord& r, float dt) {
    if (r.hot->Has(TweenFlag::Finished)) return;
    if (!r.hot->Has(TweenFlag::DelayDone)) {
        r.delayElapsed += dt;
        if (r.delayElapsed < r.delay) return;
        dt = r.delayElapsed - r.delay;  // what is left of this update plays in the first loop
        r.delayElapsed = r.delay;
        r.hot->Set(TweenFlag::DelayDone, true);
        if (!r.captured) {
            r.captured = true;
            Capture(r);
            if (!Fire(r, r.extras->onStart)) return;
        }
    }
    const float d = r.hot->duration;
    r.hot->position += dt;
    if (r.loops < 0 && d > 0.0f && r.hot->position - d == r.hot->position) {
        r.hot->position = std::fmod(r.hot->position, d);  // a step so long that whole loops vanish in rounding
    }
    for (;;) {
        const bool backward = r.hot->loopType == LoopType::Yoyo && (r.hot->completedLoops & 1) != 0;
        if (d > 0.0f && r.hot->position < d) {
            if (!Show(r, r.hot->position, backward, true)) return;
            break;
        }
        if (!Show(r, d, backward, true)) return;  // the exact end of this loop
        ++r.hot->completedLoops;
        r.hot->position = d > 0.0f ? r.hot->position - d : 0.0f;
        if (r.loops >= 0 && r.hot->completedLoops >= std::max(1, r.loops)) {
            r.hot->position = 0.0f;
            if (!FireUpdate(r) || !Fire(r, r.extras->onStepComplete) || !Fire(r, r.extras->onComplete)) return;
            Finish(r);
            return;
        }
        if (!Fire(r, r.extras->onStepComplete)) return;
        const bool nextBackward = r.hot->loopType == LoopType::Yoyo && (r.hot->completedLoops & 1) != 0;
        if (r.hot->kind == TweenKind::Sequence && !nextBackward && !BeginForwardLoop(r)) return;
        if (d <= 0.0f && r.loops < 0) break;  // empty loops for ever: one per update
    }
    FireUpdate(r);
}

// Puts the tween where it is at position seconds into its current loop (played backwards on a Yoyo's
// odd loops). fire: whether a sequence fires the callbacks it passes. False if a callback killed it.
bool TweenService::Show(TweenRecord& r, float position, bool backward, bool fire) {
    const float d = r.hot->duration;
    switch (r.hot->kind) {
    case TweenKind::Value: {
        float t = d > 0.0f ? position / d : 1.0f;
        if (backward) t = 1.0f - t;
        const float eased = EaseEvaluate(r.hot->ease, t);
        const int loop = r.hot->loopType == LoopType::Incremental ? r.hot->completedLoops : 0;
        r.hot->track.Apply(eased, loop);
        return !Halted(r);
    }
    case TweenKind::Call: {
        const CallTrack* call = r.hot->track.As<CallTrack>();
        if (fire && position >= d && call && call->callback) {
            call->callback();
            return !Halted(r);
        }
        return true;
    }
    case TweenKind::Sequence: return Drive(r, backward ? d - position : position, fire);
    }
    return true;
}

void TweenService::Capture(TweenRecord& r) { r.hot->track.Capture(r.extras->getter, r.relative); }

bool TweenService::Fire(TweenRecord& r, const std::function<void()>& callback) {
    if (callback) callback();
    return !Halted(r);
}

// The per-update callback, read from the cold part only when there is one.
bool TweenService::FireUpdate(TweenRecord& r) {
    if (r.hot->Has(TweenFlag::HasOnUpdate)) return Fire(r, r.extras->onUpdate);
    return !Halted(r);
}

// The last loop has ended: a tween on its own goes away, one inside a sequence waits for the next loop.
void TweenService::Finish(TweenRecord& r) {
    if (r.hot->placement == TweenPlacement::Child) {
        r.hot->Set(TweenFlag::Finished, true);
        return;
    }
    KillRecord(r, true);
}

// ---- sequences

TweenRecord* TweenService::ChildOf(const SequenceEntry& e) const {
    TweenRecord& c = Rec(e.slot);
    return c.generation == e.generation && !c.hot->Has(TweenFlag::Killed) ? &c : nullptr;
}

bool TweenService::Drive(TweenRecord& s, float to, bool fire) {
    const float from = s.extras->drivenTo;
    s.extras->drivenTo = to;
    return to >= from ? DriveForward(s, to, fire) : DriveBackward(s, to);
}

// Entries in time order up to `to`: callbacks fire (when fire), tweens advance with their own callbacks.
// Without fire (a sequence inside one playing backwards) tweens are placed without callbacks.
bool TweenService::DriveForward(TweenRecord& s, float to, bool fire) {
    for (size_t i = 0; i < s.extras->entries.size(); ++i) {
        SequenceEntry& e = s.extras->entries[i];
        if (e.at > to) break;
        if (e.done) continue;
        if (!e.IsTween()) {
            e.done = true;
            if (fire && e.callback) {
                e.callback();
                if (Halted(s)) return false;
            }
            continue;
        }
        TweenRecord* c = ChildOf(e);
        if (!c) {
            e.done = true;
            continue;
        }
        if (c->hot->Has(TweenFlag::Linked) && !LinkAlive(*c->hot)) {
            KillRecord(*c, false);
            e.done = true;
            continue;
        }
        const bool atEnd = to - e.at >= e.span;
        const float local = atEnd ? e.span : to - e.at;
        e.touched = true;
        if (fire) {
            // Past its slot the tween plays to its end, whatever rounding left of its time.
            Advance(*c, atEnd ? kToEnd : std::max(0.0f, local - e.local));
        } else if (!Goto(*c, local)) {
            return false;
        }
        e.local = local;
        if (Halted(s)) return false;
        if (atEnd) e.done = true;
    }
    return true;
}

// Entries in reverse time order back to `to`, without callbacks: tweens not reached any more get their
// start value back.
bool TweenService::DriveBackward(TweenRecord& s, float to) {
    for (size_t i = s.extras->entries.size(); i-- > 0;) {
        SequenceEntry& e = s.extras->entries[i];
        if (!e.IsTween() || !e.touched) continue;
        TweenRecord* c = ChildOf(e);
        if (!c) continue;
        if (c->hot->Has(TweenFlag::Linked) && !LinkAlive(*c->hot)) {
            KillRecord(*c, false);
            continue;
        }
        if (to <= e.at) {
            e.local = 0.0f;
            e.done = false;
            e.touched = false;
            Rewind(*c);
        } else if (to - e.at < e.local) {
            e.local = to - e.at;
            e.done = false;
            Goto(*c, e.local);
        }
        if (Halted(s)) return false;
    }
    return true;
}

// Back to the start of a forward loop: every tween touched gets its start value back (latest first, so
// the earliest tween on a value has the last word) and every entry can play again.
bool TweenService::BeginForwardLoop(TweenRecord& s) {
    for (size_t i = s.extras->entries.size(); i-- > 0;) {
        SequenceEntry& e = s.extras->entries[i];
        const bool touched = e.touched;
        e.done = false;
        e.touched = false;
        e.local = 0.0f;
        if (!touched || !e.IsTween()) continue;
        if (TweenRecord* c = ChildOf(e)) {
            Rewind(*c);
            if (Halted(s)) return false;
        }
    }
    s.extras->drivenTo = 0.0f;
    return true;
}

// A tween inside a sequence back to before its delay, showing its start value (if it ever started).
bool TweenService::Rewind(TweenRecord& c) {
    c.hot->Set(TweenFlag::Finished, false);
    c.hot->Set(TweenFlag::DelayDone, false);
    c.delayElapsed = 0.0f;
    c.hot->completedLoops = 0;
    c.hot->position = 0.0f;
    if (!c.captured) return true;
    if (c.hot->kind == TweenKind::Sequence) return BeginForwardLoop(c);
    return Show(c, 0.0f, false, false);
}

// A tween inside a sequence placed at local seconds from its slot's start, without callbacks. It must
// have started before (the sequence only jumps back over tweens it has played).
bool TweenService::Goto(TweenRecord& c, float local) {
    if (!c.captured) return true;
    c.hot->Set(TweenFlag::Finished, false);
    if (local < c.delay) {
        c.delayElapsed = std::max(0.0f, local);
        c.hot->Set(TweenFlag::DelayDone, false);
        c.hot->completedLoops = 0;
        c.hot->position = 0.0f;
        return Show(c, 0.0f, false, false);
    }
    c.delayElapsed = c.delay;
    c.hot->Set(TweenFlag::DelayDone, true);
    const int loops = std::max(1, c.loops);
    const float d = c.hot->duration;
    const bool atEnd = local >= SpanOf(c) || d <= 0.0f;
    const float t = local - c.delay;
    // Incremental tweens are placed by their loop index, so the loop shown is the one counted.
    const int loop = atEnd ? loops - 1 : std::min(static_cast<int>(t / d), loops - 1);
    const float position = atEnd ? d : std::min(t - static_cast<float>(loop) * d, d);
    c.hot->completedLoops = loop;
    c.hot->position = position;
    const bool ok = Show(c, position, c.hot->loopType == LoopType::Yoyo && (loop & 1) != 0, false);
    if (atEnd) {
        c.hot->Set(TweenFlag::Finished, true);
        c.hot->completedLoops = loops;
        c.hot->position = 0.0f;
    }
    return ok;
}

bool TweenService::Placeable(const TweenRecord& s) const {
    return s.hot->kind == TweenKind::Sequence && !s.captured && !s.hot->Has(TweenFlag::DelayDone);
}

// Takes a tween into a sequence at `at` seconds. It must be new (never started) and in no sequence, and
// must not contain the sequence itself.
bool TweenService::Adopt(TweenRecord& s, TweenRecord& c, float at) {
    if (!Placeable(s) || &s == &c || c.hot->placement == TweenPlacement::Child || c.captured) return false;
    for (uint32_t p = s.parent; p != kNoTweenSlot; p = Rec(p).parent) {
        if (p == c.slot) return false;
    }
    if (IsListed(c.hot->placement)) _dirty[ListIndex(c.hot->placement)] = true;
    c.hot->placement = TweenPlacement::Child;
    c.parent = s.slot;
    c.delayElapsed = 0.0f;
    if (c.loops < 0) c.loops = 1;
    SequenceEntry entry;
    entry.at = std::max(0.0f, at);
    entry.span = SpanOf(c);
    entry.slot = c.slot;
    entry.generation = c.generation;
    const auto place = std::upper_bound(s.extras->entries.begin(), s.extras->entries.end(), entry.at,
                                        [](float t, const SequenceEntry& e) { return t < e.at; });
    s.extras->entries.insert(place, std::move(entry));
    s.extras->lastStart = std::max(0.0f, at);
    s.hot->duration = std::max(s.hot->duration, s.extras->lastStart + SpanOf(c));
    return true;
}

// ---- ending

// On the call stack: in Advance, or in its setter in StepWithinLoop.
bool TweenService::Advancing(const TweenRecord& r) const { return r.hot->Has(TweenFlag::Advancing) || r.hot == _stepping; }

void TweenService::KillRecord(TweenRecord& r, bool fireOnKill) {
    if (r.hot->Has(TweenFlag::Killed)) return;
    r.hot->Set(TweenFlag::Killed, true);
    NextGeneration(r);
    if (IsListed(r.hot->placement)) _dirty[ListIndex(r.hot->placement)] = true;
    if (fireOnKill && r.extras->onKill) r.extras->onKill();
}

void TweenService::KillRecord(TweenRecord& r, bool complete, bool fireOnKill) {
    if (complete && r.loops >= 0 && r.hot->placement != TweenPlacement::Child) {
        CompleteRecord(r);
        if (Advancing(r)) return;  // completes, then dies, when its advance unwinds
    }
    KillRecord(r, fireOnKill);
}

void TweenService::CompleteRecord(TweenRecord& r) {
    if (r.hot->Has(TweenFlag::Killed) || r.hot->placement == TweenPlacement::Child || r.loops < 0) return;
    if (Advancing(r)) {
        r.hot->Set(TweenFlag::PendingComplete, true);
        return;
    }
    RunAdvance(r, kToEnd);
}

// ---- cancelling by key

int TweenService::Kill(int id, bool complete) {
    const uint64_t before = _nextOrder;
    int n = 0;
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        TweenRecord& r = Rec(slot);
        if (r.hot->placement == TweenPlacement::Free || !r.hasId || r.extras->id != id || r.order >= before || Halted(r)) continue;
        KillRecord(r, complete, true);
        ++n;
    }
    return n;
}

int TweenService::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    const uint64_t before = _nextOrder;
    int n = 0;
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        TweenRecord& r = Rec(slot);
        if (r.hot->placement == TweenPlacement::Free || r.extras->target != target || r.order >= before || Halted(r)) continue;
        KillRecord(r, complete, true);
        ++n;
    }
    return n;
}

int TweenService::KillAll(bool complete) {
    const uint64_t before = _nextOrder;
    int n = 0;
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        TweenRecord& r = Rec(slot);
        if (r.hot->placement == TweenPlacement::Free || r.hot->placement == TweenPlacement::Child || r.hot->Has(TweenFlag::Killed) ||
            r.order >= before)
            continue;
        KillRecord(r, complete, true);
        ++n;
    }
    return n;
}

bool TweenService::IsTweening(int id) const {
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        const TweenRecord& r = Rec(slot);
        if (r.hot->placement != TweenPlacement::Free && r.hasId && r.extras->id == id && !Halted(r)) return true;
    }
    return false;
}

bool TweenService::IsTweening(const void* target) const {
    if (!target) return false;
    for (uint32_t slot = 0; slot < PoolSize(); ++slot) {
        const TweenRecord& r = Rec(slot);
        if (r.hot->placement != TweenPlacement::Free && r.extras->target == target && !Halted(r)) return true;
    }
    return false;
}
