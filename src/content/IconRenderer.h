#pragma once
#include "OutfitModels.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <array>
#include <cstdint>
#include <vector>

class Mesh;

// A small software renderer for the shop's product pictures: meshes drawn with a depth buffer, one soft
// light and a dark outline, framed to fill a square image, seen from the front and a little from the
// side and above. Rendered at twice the size and averaged down, so edges are smooth. The result is
// straight RGBA with row 0 at the bottom, transparent around the subject.
struct IconRenderer {
    struct Item {
        const Mesh* mesh = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
        Color color = Color::white();
        // With a gradient, a vertex takes the gradient's colour between `from` (the mesh's lowest point)
        // and `to` (its highest), striped like wound yarn.
        const std::array<Color, 8>* gradient = nullptr;
        float from = 0.0f, to = 0.0f;
    };

    // yaw turns the subject about the vertical (0 shows its +z side), pitch tilts its top toward the viewer.
    static std::vector<uint8_t> Render(const std::vector<Item>& items, int size, float yawDegrees, float pitchDegrees);
    static std::vector<uint8_t> RenderModel(const OutfitModels::Model& model, const Color& main, const Color& accent,
                                            int size, float yawDegrees, float pitchDegrees);
    // The runner's figure in a skin: eleven limbs in the gradient's stretches, shoes, bands and eyes.
    static std::vector<uint8_t> RenderFigure(const std::array<Color, 8>& gradient, const std::array<Color, 3>& accents, int size);
};
