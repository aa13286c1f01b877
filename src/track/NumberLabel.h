#pragma once
#include "platform/scene/Behaviour.h"
#include <array>
#include <memory>
#include <vector>

class Mesh;
class MeshFilter;

// A number drawn in the world: up to `digits.size()` digit slots, each a mesh filter that takes one of
// ten shared digit meshes. Showing a number swaps meshes and hides unused slots; nothing is built or
// allocated, so a label may change every frame. The shown number is centred on the label's object.
class NumberLabel final : public Behaviour {
public:
    std::array<std::shared_ptr<Mesh>, 10> glyphs;  // scene: the meshes of 0–9, one world unit tall
    std::vector<MeshFilter*> digits;               // scene: the slots, left to right, owned by children
    float advance = 0.8f;                          // units between two digit slots

    // Shows `value` (negative shows 0; more digits than slots show the lowest ones).
    void Show(int value);
    int shown() const { return _shown; }

private:
    int _shown = -1;
};
