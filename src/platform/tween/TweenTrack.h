#pragma once
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

class TweenService;
struct TweenPass;
struct TweenHot;
// The update's run of plain in-loop steps over consecutive tweens of one track type, with that type's
// Apply inlined; defined with the service (TweenService.h).
template <class Track> struct TweenRun;

// How a tween reads, interpolates and writes its value. A track lives inside a pooled tween record and is
// replaced when the record is reused; applying it allocates nothing.

// Ints are interpolated as floats and written rounded to the nearest integer, halves to even.
template <class T> struct TweenStorage { using type = T; };
template <> struct TweenStorage<int> { using type = float; };

// Turn of a rotation tween from its start to its end, for Incremental loops.
struct TweenSpin {
    Vector3 axis{};
    float radians = 0.0f;
};
struct NoTweenSpin {};

// What reads a tween's start value when it starts: empty for value tweens, whose start is given. It sits
// in the record's cold part, since it runs once.
using TweenGetter = std::variant<std::monostate, std::function<float()>, std::function<int()>, std::function<Vector2()>,
                                 std::function<Vector3()>, std::function<Color()>, std::function<Quaternion()>>;

// Setter: the caller's own function object, stored in place so that applying the track calls it directly;
// a std::function<void(T)> when it is too big for a record (see TweenSetterFor).
template <class T, class SetterType = std::function<void(T)>>
struct ValueTrack {
    using Stored = typename TweenStorage<T>::type;
    using Setter = SetterType;

    Stored start{};
    Stored end{};
    [[no_unique_address]] std::conditional_t<std::is_same_v<T, Quaternion>, TweenSpin, NoTweenSpin> spin{};
    Setter setter;

    ValueTrack(Setter s, Stored from, Stored to) : start(from), end(to), setter(std::move(s)) {}

    // Reads the start value (unless given) when the tween starts; relative ends are offsets from it.
    void Capture(const TweenGetter& getter, bool relative) {
        if (const auto* g = std::get_if<std::function<T()>>(&getter); g != nullptr && *g) start = static_cast<Stored>((*g)());
        if constexpr (std::is_same_v<T, Quaternion>) {
            if (relative) end = start * end;
            glm::quat turn = glm::inverse(static_cast<const glm::quat&>(start)) * static_cast<const glm::quat&>(end);
            if (turn.w < 0.0f) turn = -turn;  // the short way round, as slerp goes
            const float s = std::sqrt(std::max(0.0f, 1.0f - turn.w * turn.w));
            spin.radians = 2.0f * std::acos(Mathf::Clamp(turn.w, -1.0f, 1.0f));
            spin.axis = s > 1e-6f ? Vector3(turn.x / s, turn.y / s, turn.z / s) : Vector3::up();
        } else if (relative) {
            end = Stored(start + end);
        }
    }

    // eased: eased progress in the current loop; loop: how many whole changes (end - start) an
    // Incremental tween has added (0 otherwise). The ends are exact: eased 0 gives start, eased 1 gives end.
    Stored At(float eased, int loop) const {
        if constexpr (std::is_same_v<T, Quaternion>) {
            if (loop == 0) {
                if (eased == 0.0f) return start;
                if (eased == 1.0f) return end;
                return glm::slerp(static_cast<const glm::quat&>(start), static_cast<const glm::quat&>(end), eased);
            }
            return start * Quaternion(glm::angleAxis(spin.radians * (static_cast<float>(loop) + eased),
                                                     static_cast<const glm::vec3&>(spin.axis)));
        } else {
            // Inside the ends first: the common case in one test.
            Stored v = Inside(eased)          ? Stored(start + (end - start) * eased)
                       : eased == 0.0f              ? start
                       : eased == 1.0f              ? end
                                                    : Stored(start + (end - start) * eased);
            if (loop != 0) v = Stored(v + Stored(end - start) * static_cast<float>(loop));
            return v;
        }
    }

    // 0 < eased < 1, in one unsigned comparison of the bits (0 wraps round to the top; negatives, values
    // from 1 up and NaNs lie above 1's bits).
    static bool Inside(float eased) { return std::bit_cast<uint32_t>(eased) - 1u < std::bit_cast<uint32_t>(1.0f) - 1u; }

    void Apply(float eased, int loop) {
        if constexpr (std::is_same_v<T, int>) {
            setter(Mathf::RoundToInt(At(eased, loop)));
        } else {
            setter(At(eased, loop));
        }
    }
};

// A shake about the start value: the value moves back and forth between random offsets, each axis within
// ±strength, and ends exactly on the start value. The offsets are a function of the tween's seed and
// progress, so a shake allocates nothing and replays identically.
struct ShakeTrack {
    std::function<void(Vector3)> setter;
    Vector3 start{};
    Vector3 strength{};  // largest offset per axis, in the value's units
    int segments = 2;    // moves over the whole shake: vibrato × duration, at least 2
    uint32_t seed = 1;
    bool fadeOut = true;  // offsets shrink linearly to nothing by the end

    void Capture(const TweenGetter& getter, bool) {
        if (const auto* g = std::get_if<std::function<Vector3()>>(&getter); g != nullptr && *g) start = (*g)();
    }
    void Apply(float eased, int) { setter(Vector3(start + Offset(eased))); }

    Vector3 Offset(float t) const {
        t = Mathf::Clamp01(t);
        const float pos = t * static_cast<float>(segments);
        const int i = std::min(static_cast<int>(pos), segments - 1);
        return Vector3::LerpUnclamped(Point(i), Point(i + 1), pos - static_cast<float>(i));
    }

private:
    // Offset at the end of move i; the first and the last are zero.
    Vector3 Point(int i) const {
        if (i <= 0 || i >= segments) return Vector3::zero();
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        Vector3 p;
        for (int axis = 0; axis < 3; ++axis) {
            const uint32_t h = Hash(seed, static_cast<uint32_t>(i), static_cast<uint32_t>(axis));
            const float size = 0.5f + 0.5f * static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
            const bool positive = ((static_cast<uint32_t>(i) + (seed >> axis)) & 1u) != 0;  // alternate sides
            p[axis] = strength[axis] * fade * size * (positive ? 1.0f : -1.0f);
        }
        return p;
    }
    static uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
        uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 1u) * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        h ^= h >> 15;
        return h;
    }
};

// A delayed call's function, fired when its (empty) loop ends.
struct CallTrack {
    std::function<void()> callback;

    void Capture(const TweenGetter&, bool) {}
    void Apply(float, int) {}
};

// A number for each track type, 1 and up, given out as the types are first used (0 for any after 65,535),
// so that an update can tell tweens of one track type by a 16-bit word beside their flags.
inline uint16_t NextTweenTrackTag() {
    static uint16_t last = 0;
    return last == 0xFFFF ? 0 : ++last;
}
template <class Track>
uint16_t TweenTrackTag() {
    static const uint16_t tag = NextTweenTrackTag();
    return tag;
}

// One of the tracks above, held in place (no allocation, records never move) with the operations an
// update needs reached through one pointer. A small track (a float, int, Vector2, Vector3 or Color with a
// setter of a pointer or two) lives inside the track itself, in the record's hot part, so that an update
// reads a single cache line; a larger one lives in the record's cold part, in the room the service gives
// it, and the track keeps its address.
class TweenTrack {
public:
    static constexpr size_t kInlineSize = 32;
    static constexpr size_t kInlineAlign = 8;
    static constexpr size_t kLargeSize = 96;  // the room beside a record: the largest track, a rotation's
    static constexpr size_t kLargeAlign = 16;

    template <class Track>
    static constexpr bool kFitsInline = sizeof(Track) <= kInlineSize && alignof(Track) <= kInlineAlign;
    template <class Track>
    static constexpr bool kFits = kFitsInline<Track> || (sizeof(Track) <= kLargeSize && alignof(Track) <= kLargeAlign);

    TweenTrack() = default;
    ~TweenTrack() { Reset(); }
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;

private:
    friend struct TweenHot;  // which keeps the track type's tag beside it (TweenHot::EmplaceTrack)

    // large: kLargeSize bytes aligned to kLargeAlign, used when the track does not fit inline.
    template <class Track, class... Args>
    Track& Emplace(void* large, Args&&... args) {
        static_assert(kFits<Track>);
        Reset();
        Track* t;
        if constexpr (kFitsInline<Track>) {
            t = new (_inline) Track(std::forward<Args>(args)...);
        } else {
            t = new (large) Track(std::forward<Args>(args)...);
            new (_inline) void*(t);
        }
        _ops = &kOps<Track>;
        return *t;
    }

public:
    template <class Track>
    Track* As() {
        return _ops == &kOps<Track> ? Data<Track>(_inline) : nullptr;
    }
    bool empty() const { return _ops == nullptr; }

    void Apply(float eased, int loop) {
        if (_ops != nullptr) _ops->apply(_inline, eased, loop);
    }
    void ApplyPresent(float eased, int loop) { _ops->apply(_inline, eased, loop); }  // !empty()
    void Capture(const TweenGetter& getter, bool relative) {
        if (_ops != nullptr) _ops->capture(_inline, getter, relative);
    }
    // The update's pass from list entry `first`, a plain tween holding this track; returns the entry it
    // stopped at. !empty()
    size_t Run(TweenService& service, const TweenPass& pass, size_t first) const {
        return _ops->run(service, pass, first);
    }
    // Whether the track is a Track, and the track as one.
    template <class Track>
    bool Holds() const {
        return _ops == &kOps<Track>;
    }
    template <class Track>
    Track& Get() {
        return *Data<Track>(_inline);
    }
    void Reset() {
        if (_ops == nullptr) return;
        _ops->destroy(_inline);
        _ops = nullptr;
    }

private:
    struct Ops {
        void (*apply)(void*, float, int);
        void (*capture)(void*, const TweenGetter&, bool);
        void (*destroy)(void*);
        size_t (*run)(TweenService&, const TweenPass&, size_t);
    };
    // Where the track is, from the track's inline room: there, or at the address kept there.
    template <class Track>
    static Track* Data(void* room) {
        if constexpr (kFitsInline<Track>) {
            return std::launder(reinterpret_cast<Track*>(room));
        } else {
            return static_cast<Track*>(*std::launder(reinterpret_cast<void**>(room)));
        }
    }
    template <class Track>
    static constexpr Ops kOps{
        [](void* room, float eased, int loop) { Data<Track>(room)->Apply(eased, loop); },
        [](void* room, const TweenGetter& getter, bool relative) { Data<Track>(room)->Capture(getter, relative); },
        [](void* room) { Data<Track>(room)->~Track(); },
        &TweenRun<Track>::Run,
    };

    const Ops* _ops = nullptr;
    alignas(kInlineAlign) unsigned char _inline[kInlineSize];
};

// The setter type a value track of T keeps for Setter: Setter itself when it fits a record and takes a T,
// else a std::function<void(T)> made from it.
template <class T, class Setter>
using TweenSetterFor = std::conditional_t<std::is_invocable_v<Setter&, T> && std::is_move_constructible_v<Setter> &&
                                              TweenTrack::kFits<ValueTrack<T, Setter>>,
                                          Setter, std::function<void(T)>>;
