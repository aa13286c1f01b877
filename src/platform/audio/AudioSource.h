#pragma once
#include "AudioClip.h"
#include "platform/scene/Behaviour.h"
#include <memory>

// Plays one clip through the current audio device (Audio::Device()). A source plays one voice at a time:
// Play while playing restarts the clip. Disabling or destroying the source stops its voice.
class AudioSource final : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0–1

    void Play();
    void Stop();
    bool isPlaying() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    int _voice = -1;
};
