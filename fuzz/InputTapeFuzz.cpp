#include "FuzzInput.h"
#include "app/InputTape.h"
#include <sstream>

// A replay tape: a refusal is Read returning false with a message; anything else is a finding. A tape
// that loads is replayed through At, frame by frame, as the game reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(FuzzText(data, size));
    InputTape tape;
    uint64_t seed = 0;
    std::string error;
    if (!tape.Read(in, "run.txt", seed, error)) return 0;
    for (const InputTape::Frame& f : tape.frames()) (void)tape.At(f.frame);
    return 0;
}
