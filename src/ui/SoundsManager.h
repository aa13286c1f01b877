#pragma once
#include "platform/scene/Behaviour.h"

// The game's sound. Of its clips only the background music is live; it follows the player's music
// setting. There is no audio output yet: the music's state is kept here for the window and tests.
class SoundsManager final : public Behaviour {
public:
    static inline SoundsManager* Instance = nullptr;

    bool bgmPlaying = false;

    void EnableBgm(bool on) { bgmPlaying = on; }

protected:
    void Awake() override;
    void Start() override;  // the music starts with the scene when the music setting is on
    void OnDestroy() override;
};
