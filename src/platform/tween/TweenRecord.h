#pragma once
#include "TweenHot.h"
#include "TweenTrack.h"
#include <cstdint>
#include <functional>
#include <vector>

// The service's pooled state of one tween, delayed call or sequence. Only TweenService and the handles
// touch it. A record is never freed while a callback may be running: kills only mark it, and the service
// gives slots back to the pool at the start and end of an update, outside every callback.

inline constexpr uint32_t kNoTweenSlot = 0xFFFFFFFFu;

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
