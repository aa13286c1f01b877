/*
 * Keeps one device voice id, -1 for none, and stops that voice before starting another so it is
 * not left playing.
 */
#include "AudioSource.h"
#include "Audio.h"

void AudioSource::Play() {
    if (!clip) return;
    Stop();
    _voice = Audio::Device().Play(*clip, loop, volume);
}

void AudioSource::Stop() {
    if (_voice >= 0) Audio::Device().Stop(_voice);
    _voice = -1;
}

bool AudioSource::isPlaying() const { return _voice >= 0 && Audio::Device().IsPlaying(_voice); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }
