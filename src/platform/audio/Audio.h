#pragma once
#include "IAudioDevice.h"

class SilentAudioDevice;

// Where the game finds the current audio device: the installed one, or a silent device that counts what
// is started. The program installs a real device when it has one (the window's SDL mixer); tests install
// theirs and put nullptr back afterwards. Main thread only.
class Audio {
public:
    static IAudioDevice& Device();
    static void SetDevice(IAudioDevice* device);  // not owned; nullptr goes back to the silent one
    static SilentAudioDevice& Silent();           // the fallback, for tests to read
};
