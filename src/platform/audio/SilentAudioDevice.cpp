/*
 * Nothing is mixed here: starts are logged, and voice numbers are kept just for looping clips, so
 * a one-shot reads as finished once Play returns.
 */
#include "SilentAudioDevice.h"
#include <algorithm>
#include <cstring>

int SilentAudioDevice::Play(const AudioClip& clip, bool loop, float /*volume*/) {
    // At 512 entries the oldest 256 go in one erase, so the reserved storage never has to grow.
    if (_started.size() == kKeep) _started.erase(_started.begin(), _started.begin() + kKeep / 2);
    _started.push_back(&clip);
    ++_startCount;
    const int voice = _nextVoice++;
    if (loop) _looping.push_back(voice);
    return voice;
}

void SilentAudioDevice::Stop(int voice) { std::erase(_looping, voice); }

bool SilentAudioDevice::IsPlaying(int voice) const {
    return std::find(_looping.begin(), _looping.end(), voice) != _looping.end();
}

int SilentAudioDevice::PlaysOf(const char* name) const {
    return static_cast<int>(std::count_if(_started.begin(), _started.end(),
                                          [name](const AudioClip* c) { return c != nullptr && c->name == name; }));
}
