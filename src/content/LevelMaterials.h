#pragma once
#include "LevelConfig.h"
#include "flow/Colors.h"
#include "platform/render/Material.h"
#include <array>
#include <memory>
#include <vector>

// The materials level objects share, made once per catalogue from the level palette. Every yarn of a
// colour draws with the same material, so its "_BaseColor" is the colour the runner takes from it; a
// renderer that needs a colour of its own asks its Renderer for a copy.
class LevelMaterials {
public:
    explicit LevelMaterials(const LevelConfig& config);

    const std::shared_ptr<Material>& Yarn(Colors c) const { return _yarn[static_cast<size_t>(c)]; }
    // The three yarn materials in Colors order, as a yarn line and a colour gate hold them.
    std::vector<std::shared_ptr<Material>> YarnSet() const { return {_yarn.begin(), _yarn.end()}; }
    // A lit material of any colour, made on first request and shared after that.
    std::shared_ptr<Material> Tinted(const Color& c);

    std::shared_ptr<Material> road, wall, ramp, gem, gateFrame, tile, bonusBox, hat, pad, hangPoint;
    // Hazards: what cuts (warning stripes), steel (saws, needles) and what holds them. All three, and the
    // gate frames, turn see-through while they hide the runner from the camera.
    std::shared_ptr<Material> warning, blade, hazardFrame;
    // The road's colour without its kerb and seams, for road blocks drawn as boxes (platforms, the runway),
    // whose uvs do not run along the way.
    std::shared_ptr<Material> roadBlock;

private:
    std::array<std::shared_ptr<Material>, kColorCount> _yarn;
    std::vector<std::shared_ptr<Material>> _tinted;
};
