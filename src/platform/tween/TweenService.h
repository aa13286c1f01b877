#pragma once
#include "Sequence.h"
#include "Tween.h"
#include "TweenHot.h"
#include "TweenTrack.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

struct SequenceEntry;
struct TweenExtras;
struct TweenRecord;

// One update pass over a list: what a run of plain steps (TweenRun) needs to go on through it.
struct TweenPass {
    TweenHot* const* list;  // the update list's entries; its storage holds still during the pass
    size_t count;                        // the entries the pass takes: those listed when it began
    float scaledDt;
    float unscaledDt;
};

// The value types a getter may return, mapped to the type the tween runs on (glm results and doubles
// convert). A getter of any other type does not compile.
template <class T> struct TweenValueTraits {};
template <> struct TweenValueTraits<float> { using type = float; };
template <> struct TweenValueTraits<double> { using type = float; };
template <> struct TweenValueTraits<int> { using type = int; };
template <> struct TweenValueTraits<Vector2> { using type = Vector2; };
template <> struct TweenValueTraits<glm::vec2> { using type = Vector2; };
template <> struct TweenValueTraits<Vector3> { using type = Vector3; };
template <> struct TweenValueTraits<glm::vec3> { using type = Vector3; };
template <> struct TweenValueTraits<Color> { using type = Color; };
template <> struct TweenValueTraits<Quaternion> { using type = Quaternion; };
template <> struct TweenValueTraits<glm::quat> { using type = Quaternion; };

template <class Getter>
using TweenValueOf = typename TweenValueTraits<std::remove_cvref_t<std::invoke_result_t<Getter&>>>::type;

// Runs tweens, delayed calls and sequences. The game uses the one behind the Tweens facade; tests make
// their own. The engine's loop calls Update(Normal, …) once per frame after the components' Update and
// Update(Fixed, …) once per physics step; nothing here reads a clock.
//
// Order and safety:
// - One update advances its tweens in creation order, so of two tweens on one value the newer one's
//   write lands last. Tweens made during an update first advance in the next update of their type.
// - Killing, completing or making tweens from any callback (setters included) is safe: a killed tween is
//   only marked, no other tween is skipped or advanced twice, and records go back to the pool outside the
//   pass. The exceptions: Reset() and destroying the service, and replacing a callback from inside itself.
// - Records are pooled; an update allocates nothing once the pool and lists have grown to the game's peak.
//
// Cost: an update walks each listed tween's hot part (64 bytes: timing, flags, curve, loop type and the
// track with its setter), in creation order, and reads the cold record only at loop ends, delays and
// callbacks (links come from a dense table of their own). Neighbours in the list with the same setter
// type, clock, link-or-not (and, for linear ones, loop type) are stepped as one run (TweenRun): one
// indirect call for the run, the setter inlined. A setter given to To() or a callback given to Value()
// is kept as it is: a lambda capturing a pointer or two sits in the hot part; a std::function sits in
// the cold part, one more cache line and an indirect call per update.
class TweenService {
public:
    TweenService();
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Drives setter from getter's value when the tween starts (after its delay) to endValue over
    // duration seconds. The value type is the getter's: float, int (written rounded), Vector2, Vector3,
    // Color or Quaternion (slerped). A duration of 0 lands on endValue in its first update. The setter
    // is kept as it is given (a lambda capturing a pointer or two is called directly by the update).
    template <class Getter, class Setter>
    Tween To(Getter getter, Setter setter, TweenValueOf<Getter> endValue, float duration) {
        using V = TweenValueOf<Getter>;
        using Track = ValueTrack<V, TweenSetterFor<V, Setter>>;
        using Stored = typename Track::Stored;
        TweenRecord& r = AcquireValue(duration, TweenGetter(std::function<V()>(std::move(getter))));
        HotOf(r).template EmplaceTrack<Track>(LargeRoomOf(r), TweenSetterFor<V, Setter>(std::move(setter)), Stored{},
                                           static_cast<Stored>(static_cast<V>(endValue)));
        return TweenOf(r);
    }

    // From an explicit start value: onUpdate receives each new value. Kept as it is given, as To()'s setter.
    template <class OnUpdate>
        requires std::is_invocable_v<OnUpdate&, float>
    Tween Value(float from, float to, float duration, OnUpdate onUpdate) {
        return ValueFrom<float>(from, to, duration, std::move(onUpdate));
    }
    template <class OnUpdate>
        requires std::is_invocable_v<OnUpdate&, Vector2>
    Tween Value(Vector2 from, Vector2 to, float duration, OnUpdate onUpdate) {
        return ValueFrom<Vector2>(from, to, duration, std::move(onUpdate));
    }
    template <class OnUpdate>
        requires std::is_invocable_v<OnUpdate&, Vector3>
    Tween Value(Vector3 from, Vector3 to, float duration, OnUpdate onUpdate) {
        return ValueFrom<Vector3>(from, to, duration, std::move(onUpdate));
    }
    template <class OnUpdate>
        requires std::is_invocable_v<OnUpdate&, Color>
    Tween Value(Color from, Color to, float duration, OnUpdate onUpdate) {
        return ValueFrom<Color>(from, to, duration, std::move(onUpdate));
    }
    template <class OnUpdate>
        requires std::is_invocable_v<OnUpdate&, Quaternion>
    Tween Value(Quaternion from, Quaternion to, float duration, OnUpdate onUpdate) {
        return ValueFrom<Quaternion>(from, to, duration, std::move(onUpdate));
    }

    // Shakes the value about its start (read when the shake starts) for duration seconds: vibrato moves
    // per second, each axis within ±strength, ending exactly on the start value.
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                Vector3 strength, int vibrato = 10, bool fadeOut = true);
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                float strength, int vibrato = 10, bool fadeOut = true);

    // Calls callback once delay seconds have passed (unscaled ones with ignoreTimeScale).
    Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    ::Sequence Sequence();

    // Kill every tween with this id (without completing unless asked), including ones still in their
    // delay and ones inside sequences. Returns how many were killed. Tweens made by the kills' callbacks
    // are left alone.
    int Kill(int id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);  // null matches nothing
    int KillAll(bool complete = false);
    bool IsTweening(int id) const;  // an active tween has this id (paused and delayed ones count)
    bool IsTweening(const void* target) const;

    // Advances the tweens of one update type: scaled ones by scaledDt, unscaled ones by unscaledDt
    // (seconds). A call from inside a tween callback is ignored.
    void Update(UpdateType type, float scaledDt, float unscaledDt);

    // Removes every tween without callbacks; handles to them test false. For tests and scene resets;
    // never from a callback.
    void Reset();

    int ActiveCount() const;  // tweens and sequences not inside a sequence, delayed ones included
    size_t PoolSize() const;  // records allocated so far, live or free

private:
    template <class> friend class TweenHandle;
    template <class> friend struct TweenRun;
    friend class Sequence;

    // Making value tweens: a record with its duration and getter, then its track in place.
    TweenRecord& AcquireValue(float duration, TweenGetter getter);
    static TweenHot& HotOf(TweenRecord& r);
    static void* LargeRoomOf(TweenRecord& r);
    Tween TweenOf(const TweenRecord& r);
    template <class T, class OnUpdate>
    Tween ValueFrom(T from, T to, float duration, OnUpdate onUpdate) {
        using Track = ValueTrack<T, TweenSetterFor<T, OnUpdate>>;
        using Stored = typename Track::Stored;
        TweenRecord& r = AcquireValue(duration, TweenGetter());
        HotOf(r).template EmplaceTrack<Track>(LargeRoomOf(r), TweenSetterFor<T, OnUpdate>(std::move(onUpdate)),
                                              static_cast<Stored>(from), static_cast<Stored>(to));
        return TweenOf(r);
    }

    // Pool.
    TweenRecord& Rec(uint32_t slot) const;
    TweenHot& Hot(uint32_t slot) const;
    ObjectHandle& LinkOf(uint32_t slot) const { return _links[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    bool LinkAlive(const TweenHot& h) const { return LinkOf(h.slot).alive(); }
    TweenRecord& Acquire(TweenKind kind);
    void Grow();
    void Release(uint32_t slot);
    TweenRecord* Find(uint32_t slot, uint32_t generation) const;
    bool Halted(const TweenRecord& r) const;
    template <class H> H HandleOf(const TweenRecord& r);

    // Lists.
    void Compact(int list);
    void MergePending(UpdateType type);
    void InsertInOrder(std::vector<TweenHot*>& list, TweenHot* hot);
    void MoveToUpdateType(TweenRecord& r, UpdateType type);

    // Playing.
    bool StepWithinLoop(TweenHot& h, float dt);
    bool StepIntoNextLoop(TweenHot& h, float position);
    void FinishPendingComplete(TweenHot& h);
    void Step(TweenRecord& r, float dt);
    void RunAdvance(TweenRecord& r, float dt);
    void Advance(TweenRecord& r, float dt);
    bool Show(TweenRecord& r, float position, bool backward, bool fire);
    void Capture(TweenRecord& r);
    bool Fire(TweenRecord& r, const std::function<void()>& callback);
    bool FireUpdate(TweenRecord& r);
    void Finish(TweenRecord& r);

    // Sequences.
    bool Drive(TweenRecord& s, float to, bool fire);
    bool DriveForward(TweenRecord& s, float to, bool fire);
    bool DriveBackward(TweenRecord& s, float to);
    bool BeginForwardLoop(TweenRecord& s);
    bool Rewind(TweenRecord& c);
    bool Goto(TweenRecord& c, float local);
    TweenRecord* ChildOf(const SequenceEntry& e) const;
    bool Adopt(TweenRecord& s, TweenRecord& c, float at);
    bool Placeable(const TweenRecord& s) const;

    // Ending.
    void KillRecord(TweenRecord& r, bool fireOnKill);
    void KillRecord(TweenRecord& r, bool complete, bool fireOnKill);
    void CompleteRecord(TweenRecord& r);
    bool Advancing(const TweenRecord& r) const;

    static constexpr uint32_t kChunkBits = 8;  // 256 records per chunk: chunks never move, records stay put
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    // Chunk for chunk: the records, their extras and their hot parts (what an update streams through).
    // The hot parts go first when the service is destroyed: a large track lives in its record's room.
    std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
    std::vector<std::unique_ptr<TweenExtras[]>> _extras;
    std::vector<std::unique_ptr<TweenHot[]>> _hot;
    std::vector<std::unique_ptr<ObjectHandle[]>> _links;  // SetLink's objects, dense: linked updates read 8 bytes a tween
    std::vector<uint32_t> _free;        // slots to reuse, lowest on top
    std::vector<TweenHot*> _lists[2];   // Normal, Fixed: hot parts in creation order
    std::vector<uint32_t> _pending;     // made or moved since the last update of their type
    bool _dirty[2] = {false, false};    // a list holds killed or moved records
    bool _updating = false;
    const TweenHot* _stepping = nullptr;  // whose setter StepWithinLoop is in
    uint64_t _nextOrder = 1;
    uint32_t _nextShakeSeed = 1;
};

// Plain in-loop steps (TweenService::StepWithinLoop) of consecutive tweens in an update list that share a
// TweenRunKey: the track's type, so its Apply is inlined (one indirect call for the run, not one a tween),
// and the clock, so dt is fixed. Linked tweens are runs of their own, checking each link first. Unlinked
// linear tweens that restart or yoyo also share their curve and loop type, so their steps have no branch
// on either. Loop ends and everything else take the service's full paths without leaving the run; the run
// stops at the first tween whose key differs and returns its index (the first one's own, only when it is
// linked to a dead object).
template <class Track>
struct TweenRun {
    static size_t Run(TweenService& s, const TweenPass& pass, size_t i) {
        const TweenHot& first = *pass.list[i];
        const float dt = first.Has(TweenFlag::IgnoreTimeScale) ? pass.unscaledDt : pass.scaledDt;
        const uint64_t key = TweenRunKey::Of(first);
        const bool linear = first.ease == Ease::Linear && !first.Has(TweenFlag::Linked);
        if (linear && first.loopType == LoopType::Restart) {
            i = Steps<Path::LinearRestart>(s, pass, i, key & kTweenRunCurveMask, dt);
        } else if (linear && first.loopType == LoopType::Yoyo) {
            i = Steps<Path::LinearYoyo>(s, pass, i, key & kTweenRunCurveMask, dt);
        } else {
            i = Steps<Path::Any>(s, pass, i, key & kTweenRunMask, dt);
        }
        s._stepping = nullptr;
        return i;
    }

private:
    enum class Path { LinearRestart, LinearYoyo, Any };
    static constexpr uint64_t kLinkedBit = TweenRunKey{TweenPlacement(0), TweenKind(0), TweenFlag::Linked, Ease(0), LoopType(0), 0}.Word();

    template <Path P>
    static size_t Steps(TweenService& s, const TweenPass& pass, size_t i, uint64_t want, float dt) {
        constexpr uint64_t mask = P == Path::Any ? kTweenRunMask : kTweenRunCurveMask;
        TweenHot* const* const list = pass.list;
        const size_t count = pass.count;
        const bool linked = P == Path::Any && (want & kLinkedBit) != 0;  // the linear paths take no linked tweens
        for (; i < count; ++i) {
            TweenHot& h = *list[i];
            if ((TweenRunKey::Of(h) & mask) != want || (linked && !s.LinkAlive(h))) break;
            const float d = h.duration;
            const float position = h.position + dt;
            if (!(position < d)) [[unlikely]] {
                s._stepping = nullptr;
                if (!s.StepIntoNextLoop(h, position)) s.Step(s.Rec(h.slot), dt);
                continue;
            }
            h.position = position;
            const float t = position / d;  // in [0, 1)
            s._stepping = &h;               // a Complete() from the setter waits until it returns
            Track& track = h.track.Get<Track>();
            if constexpr (P == Path::LinearRestart) {
                track.Apply(t, 0);
            } else if constexpr (P == Path::LinearYoyo) {
                // Odd loops play backwards, from 1 - t: the sign of t flipped and 1 added, without a branch,
                // as the loops of neighbouring tweens need not agree (0 + t and 1 + -t are exact).
                static constexpr float kBase[2] = {0.0f, 1.0f};
                const uint32_t odd = static_cast<uint32_t>(h.completedLoops) & 1u;
                track.Apply(kBase[odd] + std::bit_cast<float>(std::bit_cast<uint32_t>(t) ^ (odd << 31)), 0);
            } else {
                float u = t;
                if (h.loopType == LoopType::Yoyo && (h.completedLoops & 1) != 0) u = 1.0f - u;
                const float eased = h.ease == Ease::Linear ? u : EaseEvaluate(h.ease, u);
                track.Apply(eased, h.loopType == LoopType::Incremental ? h.completedLoops : 0);
            }
            if (h.Has(TweenFlag::PendingComplete)) [[unlikely]] {
                s._stepping = nullptr;
                s.FinishPendingComplete(h);
            }
        }
        return i;
    }
};
