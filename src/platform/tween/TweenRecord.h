#pragma once
#include "Ease.h"
#include "TweenHandle.h"
#include "TweenTrack.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The service's pooled state of one tween, delayed call or sequence. Only TweenService and the handles
// touch it. A record is never freed while a callback may be running: kills only mark it, and the service
// gives slots back to the pool at the start and end of an update, outside every callback.

inline constexpr uint32_t kNoTweenSlot = 0xFFFFFFFFu;

// Where a record lives. Whoever holds it there gives its slot back: the update list it is in, the pending
// list (made, not yet updated), or the sequence that owns it.
enum class TweenPlacement : uint8_t { Free, Pending, Normal, Fixed, Child };

enum class TweenKind : uint8_t { Value, Call, Sequence };

// A tween or callback placed in a sequence.
struct SequenceEntry {
    float at = 0.0f;    // seconds from the start of the sequence
    float span = 0.0f;  // seconds the tween takes there: its delay plus all its loops; 0 for a callback
    uint32_t slot = kNoTweenSlot;  // the tween's record, kNoTweenSlot for a callback
    uint32_t generation = 0;
    std::function<void()> callback;
    float local = 0.0f;    // seconds of the tween played in the current loop of the sequence
    bool done = false;     // passed in this loop: callback fired or tween at its end
    bool touched = false;  // moved since the last rewind, so a rewind must put its start value back

    bool IsTween() const { return slot != kNoTweenSlot; }
};

// The cold part of a record: what a tween reads when it starts, loops, ends or is looked up, kept apart
// from the update's data so that an update streams through compact records.
struct TweenExtras {
    TweenGetter getter;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    int id = 0;
    const void* target = nullptr;
    ObjectHandle link;

    // Sequences only. Entries stay sorted by position; their storage is kept when the record is reused.
    std::vector<SequenceEntry> entries;
    float drivenTo = 0.0f;   // seconds into the loop the entries were last driven to
    float lastStart = 0.0f;  // position of the tween added last, where Join puts the next one

    // Back to fresh, keeping the entries' storage.
    void Clear() {
        std::vector<SequenceEntry> keep = std::move(entries);
        keep.clear();
        *this = TweenExtras();
        entries = std::move(keep);
    }
};

// A tween's yes-or-no state, bits of TweenHot::flags.
namespace TweenFlag {
inline constexpr uint16_t IgnoreTimeScale = 1u << 0;
inline constexpr uint16_t Paused = 1u << 1;
inline constexpr uint16_t Killed = 1u << 2;     // gone for callers; the slot is given back later
inline constexpr uint16_t DelayDone = 1u << 3;  // the delay has ended (again after a sequence rewinds the tween)
inline constexpr uint16_t Finished = 1u << 4;   // in a sequence: reached its end in the sequence's current loop
inline constexpr uint16_t Linked = 1u << 5;
inline constexpr uint16_t HasOnUpdate = 1u << 6;      // extras->onUpdate is set: the update calls it
inline constexpr uint16_t Advancing = 1u << 7;        // on the call stack, so Complete() must wait for it to return
inline constexpr uint16_t PendingComplete = 1u << 8;  // Complete() asked for while advancing
}  // namespace TweenFlag

// The hot part of a record: everything an update reads and writes for a tween that moves on inside its
// loop, in one cache line. The service keeps these in dense arrays, slot after slot, apart from the cold
// records, so an update streams through 64 bytes a tween.
struct alignas(64) TweenHot {
    float position = 0.0f;  // seconds into the current loop
    float duration = 0.0f;  // seconds of one loop
    int completedLoops = 0;
    // Placement, kind and flags side by side: the update tests them as one word (TweenGate).
    TweenPlacement placement = TweenPlacement::Free;
    TweenKind kind = TweenKind::Value;
    uint16_t flags = 0;  // TweenFlag bits
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint32_t slot = 0;  // its record's; set when the pool grows

    TweenTrack track;  // the setter and the ends (or, for a large track, where they are)

    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    void Set(uint16_t flag, bool on) { flags = on ? uint16_t(flags | flag) : uint16_t(flags & ~flag); }

    void Clear() {
        position = duration = 0.0f;
        completedLoops = 0;
        ease = Ease::Linear;
        loopType = LoopType::Restart;
        placement = TweenPlacement::Free;
        kind = TweenKind::Value;
        flags = 0;
        track.Reset();
    }
};
static_assert(sizeof(TweenHot) == 64, "a tween's hot part grew past one cache line");

// The word of a hot part that holds its placement, kind and flags, for testing them at once.
struct TweenGate {
    TweenPlacement placement;
    TweenKind kind;
    uint16_t flags;

    static uint32_t Of(const TweenHot& h) {
        uint32_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(&h) + offsetof(TweenHot, placement), sizeof word);
        return word;
    }
    constexpr uint32_t Word() const { return std::bit_cast<uint32_t>(*this); }
};
static_assert(sizeof(TweenGate) == 4 && offsetof(TweenHot, kind) == offsetof(TweenHot, placement) + 1 &&
              offsetof(TweenHot, flags) == offsetof(TweenHot, placement) + 2);

// The cold part of a tween's state that the slower paths read: its delay, loops, identity and order.
struct TweenRecord {
    TweenHot* hot = nullptr;        // its hot part, in the service's dense arrays; set when the pool grows
    TweenExtras* extras = nullptr;  // callbacks and the rest, beside it in the pool; set when the pool grows
    float delay = 0.0f;             // seconds before the start
    float delayElapsed = 0.0f;      // seconds of the delay gone by
    int loops = 1;                  // plays in all; -1 for ever
    UpdateType updateType = UpdateType::Normal;
    bool captured : 1 = false;  // the start value has been read and OnStart fired; happens once
    bool relative : 1 = false;
    bool hasId : 1 = false;

    uint32_t slot = 0;
    uint32_t generation = 1;         // handles carry it; moves on when the record dies
    uint32_t parent = kNoTweenSlot;  // the sequence that owns it
    uint64_t order = 0;              // creation order: update lists are sorted by it

    // Room for a track too large for the hot part (a rotation's, or one with a std::function setter).
    alignas(TweenTrack::kLargeAlign) unsigned char largeTrack[TweenTrack::kLargeSize];

    // Back to a fresh record, keeping its slot, its generation and its hot and cold parts (cleared).
    void Clear() {
        hot->Clear();
        delay = delayElapsed = 0.0f;
        loops = 1;
        updateType = UpdateType::Normal;
        captured = false;
        relative = false;
        hasId = false;
        parent = kNoTweenSlot;
        order = 0;
        extras->Clear();
    }
};
