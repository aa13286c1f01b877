#pragma once
#include "platform/math/Vector3.h"
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// The player's input, frame by frame, as it was fed to the game: the pointer (the first touch) and the
// back key. A run replayed from its tape with the same seed ends in the same state, because headless
// frames have a fixed length and every random number comes from the seeded generator.
class InputTape {
public:
    struct Frame {
        int64_t frame = 0;
        bool down = false;
        Vector2 position;
        bool back = false;
        bool operator==(const Frame&) const = default;
    };

    // Records the state fed for `frame` (only changes are kept).
    void Record(int64_t frame, bool down, Vector2 position, bool back);
    // The state to feed for `frame`: the last recorded change at or before it.
    Frame At(int64_t frame) const;

    // Text format: a header line "skein-input 1 seed=<n>", then "<frame> <down 0|1> <x> <y> <back 0|1>".
    bool Save(const std::string& path, uint64_t seed, std::string& error) const;
    bool Load(const std::string& path, uint64_t& seed, std::string& error);
    // The same from any stream; `name` stands for the file in messages ("<name>: line 3: ...").
    bool Read(std::istream& in, const std::string& name, uint64_t& seed, std::string& error);

    const std::vector<Frame>& frames() const { return _frames; }

private:
    std::vector<Frame> _frames;
    mutable size_t _cursor = 0;  // replay reads forward; kept so At() is O(1) per frame
};
