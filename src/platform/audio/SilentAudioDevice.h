#pragma once
#include "IAudioDevice.h"
#include <vector>

// The device of a run without sound output (headless runs, tests, a machine where audio did not open):
// nothing is heard, but every start is counted and a looping clip reads as playing until it is stopped,
// so the game's sound logic can be checked without a sound card. One-shot clips end at once.
class SilentAudioDevice final : public IAudioDevice {
public:
    SilentAudioDevice() { _started.reserve(kKeep); }

    bool Preload(const AudioClip&) override { return true; }
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    // Clips started, oldest first (the newest kKeep; the clips must outlive the look).
    const std::vector<const AudioClip*>& started() const { return _started; }
    int startCount() const { return _startCount; }
    int PlaysOf(const char* name) const;  // among started()
    void Clear() {
        _started.clear();
        _startCount = 0;
    }

private:
    static constexpr size_t kKeep = 512;
    std::vector<const AudioClip*> _started;
    std::vector<int> _looping;  // voices of looping clips not stopped yet
    int _startCount = 0;
    int _nextVoice = 1;
};
