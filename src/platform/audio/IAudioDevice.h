#pragma once
#include "AudioClip.h"

// Where sounds are played. A voice is one playing clip; its id stays unique while the device lives, so
// stopping a voice that has already ended (its channel now playing something else) does nothing.
// Main thread only (a device may mix on a thread of its own behind this interface).
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Reads and decodes the clip now, so its first play costs no disk read. False when it cannot be used.
    virtual bool Preload(const AudioClip& clip) = 0;
    // Starts the clip on a free voice at `volume` (0–1), for ever when `loop`. Returns the voice, or -1
    // when the clip cannot play (no device, an unreadable file, every voice busy).
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};
