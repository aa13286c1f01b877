#pragma once
#include "Ease.h"
#include "TweenHandle.h"
#include "TweenTrack.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// The part of a pooled tween that every update reads, with the words that say where the tween lives and
// what state it is in. Only TweenService and the handles touch it.

// Where a record lives. Whoever holds it there gives its slot back: the update list it is in, the pending
// list (made, not yet updated), or the sequence that owns it.
enum class TweenPlacement : uint8_t { Free, Pending, Normal, Fixed, Child };

enum class TweenKind : uint8_t { Value, Call, Sequence };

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
    uint32_t slot = 0;  // its record's; set when the pool grows
    // Placement, kind and flags side by side: the update tests them as one word (TweenGate); with the
    // curve, the loop type and the track's type, as one key (TweenRunKey).
    TweenPlacement placement = TweenPlacement::Free;
    TweenKind kind = TweenKind::Value;
    uint16_t flags = 0;  // TweenFlag bits
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint16_t trackTag = 0;  // TweenTrackTag of the track's type; 0 without a track (or a tag)

    TweenTrack track;  // the setter and the ends (or, for a large track, where they are)

    // Puts a Track in place; see TweenTrack::Emplace.
    template <class Track, class... Args>
    Track& EmplaceTrack(void* large, Args&&... args) {
        Track& t = track.Emplace<Track>(large, std::forward<Args>(args)...);
        trackTag = TweenTrackTag<Track>();
        return t;
    }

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
        trackTag = 0;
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

// The bits of a gate word that say whether an update takes a tween's plain in-loop step: listed in this
// update's list, a value tween, started, not killed, paused, finished, with an update callback or a
// Complete() waiting (linked ones check their link first).
inline constexpr uint16_t kTweenGateFlags = TweenFlag::Killed | TweenFlag::Paused | TweenFlag::DelayDone |
                                            TweenFlag::Finished | TweenFlag::HasOnUpdate | TweenFlag::Linked |
                                            TweenFlag::PendingComplete;
inline constexpr uint32_t kTweenGateMask = TweenGate{TweenPlacement(0xFF), TweenKind(0xFF), kTweenGateFlags}.Word();

// What a run of plain steps (TweenRun) holds fixed from tween to tween: the gate word, the curve, the loop
// type and the track's type, read as one 8-byte key.
struct TweenRunKey {
    TweenPlacement placement;
    TweenKind kind;
    uint16_t flags;
    Ease ease;
    LoopType loopType;
    uint16_t trackTag;

    static uint64_t Of(const TweenHot& h) {
        uint64_t key;
        std::memcpy(&key, reinterpret_cast<const unsigned char*>(&h) + offsetof(TweenHot, placement), sizeof key);
        return key;
    }
    constexpr uint64_t Word() const { return std::bit_cast<uint64_t>(*this); }
};
static_assert(sizeof(TweenRunKey) == 8 && offsetof(TweenHot, ease) == offsetof(TweenHot, placement) + 4 &&
              offsetof(TweenHot, loopType) == offsetof(TweenHot, placement) + 5 &&
              offsetof(TweenHot, trackTag) == offsetof(TweenHot, placement) + 6);

// The key bits a run compares: its tweens share the gate and the clock (scaled or not) and the track's type;
// with kTweenRunCurveMask, the curve and loop type too.
inline constexpr uint64_t kTweenRunMask =
    TweenRunKey{TweenPlacement(0xFF), TweenKind(0xFF), uint16_t(kTweenGateFlags | TweenFlag::IgnoreTimeScale),
                Ease(0), LoopType(0), 0xFFFF}.Word();
inline constexpr uint64_t kTweenRunCurveMask =
    kTweenRunMask | TweenRunKey{TweenPlacement(0), TweenKind(0), 0, Ease(0xFF), LoopType(0xFF), 0}.Word();
