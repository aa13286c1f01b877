/*
 * Hands out the audio device in use, falling back to a silent one so callers always get a
 * reference.
 */
#include "Audio.h"
#include "SilentAudioDevice.h"

namespace {
IAudioDevice* installed = nullptr;
}

SilentAudioDevice& Audio::Silent() {
    static SilentAudioDevice silent;
    return silent;
}

IAudioDevice& Audio::Device() { return installed != nullptr ? *installed : Silent(); }

void Audio::SetDevice(IAudioDevice* device) { installed = device; }
