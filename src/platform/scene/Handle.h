#pragma once
#include <cstdint>
#include <vector>

// Generation-checked identity of an engine object (game object or component). A slot is taken when the
// object is made and given back when it is really destroyed (at the end of the frame of Destroy); the
// generation then moves on, so every handle to the old object tests dead while the slot is reused.
class HandleRegistry {
public:
    static uint32_t Acquire(uint32_t& generationOut) {
        uint32_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = static_cast<uint32_t>(_generations.size());
            _generations.push_back(1);
        }
        generationOut = _generations[slot];
        return slot;
    }
    static void Release(uint32_t slot) {
        if (slot >= _generations.size()) return;
        uint32_t& g = _generations[slot];
        g = g + 1 == 0 ? 1 : g + 1;
        _free.push_back(slot);
    }
    static bool Alive(uint32_t slot, uint32_t generation) {
        return generation != 0 && slot < _generations.size() && _generations[slot] == generation;
    }

private:
    static inline std::vector<uint32_t> _generations;
    static inline std::vector<uint32_t> _free;
};

struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 = never bound

    bool alive() const { return HandleRegistry::Alive(slot, generation); }
    explicit operator bool() const { return alive(); }
    bool operator==(const ObjectHandle&) const = default;
};
