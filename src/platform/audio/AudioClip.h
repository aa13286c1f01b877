#pragma once
#include <string>

// A sound as the game names it: a file of the assets' audio folder (OGG or WAV). The clip is only a name
// and a path; the audio device reads and decodes the file when it is preloaded or first played.
struct AudioClip {
    std::string name;  // "level_win"
    std::string path;  // where the file is
};
