#pragma once
#include "platform/scene/Handle.h"
#include <cstdint>
#include <functional>

class TweenService;
struct TweenRecord;

// What a tween does when one loop ends and another follows.
enum class LoopType : uint8_t {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards to the start value, then forwards again (ping-pong)
    Incremental,  // carry on from the end value: each loop adds (end - start) once more
};

// Which clock step advances a tween.
enum class UpdateType : uint8_t {
    Normal,  // the frame update, after the components' Update
    Fixed,   // the physics step, with the fixed step's scaled length
};

// The controls every tween and sequence share. A handle is a slot of its service plus the generation the
// record had when it was made: once the tween is gone (completed, killed, cleared) the handle tests false,
// its queries return 0 and its setters do nothing, even after the slot is reused for another tween.
// Setters return the handle so calls chain; they change the record, not the handle.
template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;  // a handle to nothing
    TweenHandle(TweenService* service, uint32_t slot, uint32_t generation)
        : _service(service), _slot(slot), _generation(generation) {}

    // True while the tween exists: playing, paused or still in its delay.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;  // active and not paused
    // Seconds played since the delay ended; with includeLoops false, seconds into the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops with includeLoops (infinity when it loops for ever).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Seconds before the tween starts (scaled or unscaled as the tween runs). The start value is read when
    // the delay ends. No effect once the delay has ended.
    Self SetDelay(float seconds) const;
    // count plays of the tween; -1 (any negative) loops for ever, 0 counts as 1. Inside a sequence a tween
    // that loops for ever plays once.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    Self SetId(int id) const;                 // for Kill(id) and IsTweening(id); a tween has no id until set
    Self SetTarget(const void* target) const;  // for KillTarget(target); usually the object being tweened
    // The tween is killed silently (no callbacks) as soon as the object is not alive: checked before each
    // update, so a tween never writes into a destroyed object.
    Self SetLink(ObjectHandle object) const;
    Self SetUpdate(bool ignoreTimeScale) const;  // true: unscaled time, keeps running at time scale 0
    Self SetUpdateType(UpdateType type) const;

    Self OnStart(std::function<void()> callback) const;         // once, when the delay ends
    Self OnUpdate(std::function<void()> callback) const;        // after each update that moved the value
    Self OnStepComplete(std::function<void()> callback) const;  // at the end of every loop
    Self OnComplete(std::function<void()> callback) const;      // at the end of the last loop
    // When the tween goes away for any reason but a dead link: after completing, or killed.
    Self OnKill(std::function<void()> callback) const;

    // Ends the tween; with complete it first jumps to its end as Complete() does (a tween that loops for
    // ever has no end and is only killed). Safe from any callback, the tween's own included.
    void Kill(bool complete = false) const;
    // Jumps to the end of the last loop, firing the step-complete and complete callbacks, then the tween is
    // gone. Does nothing to a tween that loops for ever or to one inside a sequence.
    void Complete() const;
    void Pause() const;  // stops advancing, delay included
    void Play() const;   // resumes a paused tween

protected:
    TweenRecord* Record() const;

    TweenService* _service = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0 never matches a record

    friend class TweenService;
    friend class Sequence;  // reads the tweens it takes in
};
