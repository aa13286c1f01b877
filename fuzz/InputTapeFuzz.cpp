#include "FuzzInput.h"
#include "app/InputTape.h"
#include <cstdio>
#include <string>
#include <unistd.h>

// A replay tape. The tape reads only from a path, so each input is written to a file in /dev/shm (RAM)
// first. A refusal is Load returning false with a message; anything else is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/dev/shm/skein-fuzz-tape-" + std::to_string(getpid()) + ".txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    InputTape tape;
    uint64_t seed = 0;
    std::string error;
    const bool loaded = tape.Load(path, seed, error);
    std::remove(path.c_str());
    if (loaded) {
        for (const InputTape::Frame& f : tape.frames()) (void)tape.At(f.frame);
    }
    return 0;
}
