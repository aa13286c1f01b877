/*
 * Plays clips through SDL_mixer and measures the mixed output. Open starts SDL audio, the mixer,
 * its channels and the meter callback, and Close undoes all of it; in between, ChunkFor loads a
 * path once and keeps the result for both Preload and Play. Voice ids carry a play count per
 * channel, so an old id stops matching once its channel is reused. Meter is called from the
 * mixer's audio thread and passes its results on through _peak and _frames.
 */
#include "MixerAudioDevice.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>

// A voice id is the channel in its low byte and the channel's play count above it.
namespace {
// Channel 3 on its second play gives 2 * 256 + 3 = 515, which splits back into 3 and 2. Channels
// have to stay below 256 to fit the low byte.
int VoiceId(int channel, int serial) { return (serial << 8) | channel; }
int ChannelOf(int voice) { return voice & 0xFF; }
int SerialOf(int voice) { return voice >> 8; }
}  // namespace

MixerAudioDevice::~MixerAudioDevice() { Close(); }

bool MixerAudioDevice::Open(int frequency) {
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _error = std::string("SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    _sdlAudioStarted = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        _error = std::string("the audio device could not be opened: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioStarted = false;
        return false;
    }
    Mix_AllocateChannels(kVoices);
    Mix_SetPostMix(&MixerAudioDevice::Meter, this);
    _open = true;
    return true;
}

void MixerAudioDevice::Close() {
    if (_open) {
        // The callback holds a raw pointer to this device, so it is unhooked before anything else
        // is taken down.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : _chunks) {
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        }
        _chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
        _open = false;
    }
    if (_sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlAudioStarted = false;
    }
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
    if (!_open) return nullptr;
    const auto it = _chunks.find(clip.path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    // Said once per file: a missing sound is worth knowing about, but the game plays on without it.
    if (chunk == nullptr) std::fprintf(stderr, "skein: sound %s could not be read: %s\n", clip.path.c_str(), Mix_GetError());
    // A failed load is stored as nullptr too, so the file is not tried again until Close empties
    // the map.
    _chunks.emplace(clip.path, chunk);
    return chunk;
}

bool MixerAudioDevice::Preload(const AudioClip& clip) { return ChunkFor(clip) != nullptr; }

int MixerAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kVoices) return -1;
    // A mixer channel keeps the volume of its previous sound, so it is set on each play. The 0.5
    // rounds to the nearest step.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    return VoiceId(channel, ++_serial[static_cast<size_t>(channel)]);
}

void MixerAudioDevice::Stop(int voice) {
    if (!IsPlaying(voice)) return;
    Mix_HaltChannel(ChannelOf(voice));
}

bool MixerAudioDevice::IsPlaying(int voice) const {
    if (!_open || voice < 0) return false;
    const int channel = ChannelOf(voice);
    if (channel >= kVoices || _serial[static_cast<size_t>(channel)] != SerialOf(voice)) return false;
    return Mix_Playing(channel) != 0;
}

void MixerAudioDevice::ResetMeter() {
    _peak.store(0.0f);
    _frames.store(0);
}

void MixerAudioDevice::Meter(void* self, unsigned char* stream, int length) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    int loudest = 0;
    // Widened to int before abs, because the positive of -32768 does not fit in 16 bits.
    for (int i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    const float level = static_cast<float>(loudest) / 32768.0f;
    if (level > device->_peak.load()) device->_peak.store(level);
    // A stereo frame is two samples, so 4096 bytes are 2048 samples and 1024 frames.
    device->_frames.fetch_add(count / 2);
}
