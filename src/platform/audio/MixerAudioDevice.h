#pragma once
#include "IAudioDevice.h"
#include <array>
#include <atomic>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

// Sound output through SDL2_mixer: every clip is decoded whole into memory (they are short, and the
// music loop is a few megabytes decoded), and each voice is a mixer channel. A post-mix meter follows
// what actually leaves the mixer, so a test can tell sound from silence on any audio driver, the
// "dummy" and "disk" drivers included: no sound card is needed.
class MixerAudioDevice final : public IAudioDevice {
public:
    MixerAudioDevice() = default;
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // Starts SDL audio and the mixer (stereo, 16 bit, `frequency` Hz). False with `error()` set when no
    // audio device can be opened; the game then carries on silent.
    bool Open(int frequency = 44100);
    void Close();
    bool isOpen() const { return _open; }
    const std::string& error() const { return _error; }

    bool Preload(const AudioClip& clip) override;
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    // The meter: the loudest sample (0–1) and the number of sample frames mixed since the last reset.
    // Written by the mixer's thread, read anywhere.
    float peak() const { return _peak.load(); }
    long long framesMixed() const { return _frames.load(); }
    void ResetMeter();

    static constexpr int kVoices = 16;

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    static void Meter(void* self, unsigned char* stream, int length);

    bool _open = false;
    bool _sdlAudioStarted = false;
    std::string _error;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // by path; null for a file that failed
    std::array<int, kVoices> _serial{};                    // plays started on each channel
    std::atomic<float> _peak{0.0f};
    std::atomic<long long> _frames{0};
};
