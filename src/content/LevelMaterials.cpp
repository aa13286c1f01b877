#include "LevelMaterials.h"

namespace {
std::shared_ptr<Material> Make(const char* name, ShaderKind shader, const Color& c) {
    auto m = Material::Create(name, shader);
    m->SetColor(c);
    return m;
}
}  // namespace

LevelMaterials::LevelMaterials(const LevelConfig& config) {
    constexpr const char* kYarnNames[kColorCount] = {"Yarn Blue", "Yarn Red", "Yarn Green"};
    for (int i = 0; i < kColorCount; ++i) {
        _yarn[static_cast<size_t>(i)] = Make(kYarnNames[i], ShaderKind::Yarn, config.yarnColors[static_cast<size_t>(i)]);
        _yarn[static_cast<size_t>(i)]->SetInt("_ColorCue", i + 1);  // blue stripes, red dots, green checks
    }
    road = Make("Road", ShaderKind::Lit, config.roadColor);
    wall = Make("Split Wall", ShaderKind::Lit, config.wallColor);
    ramp = Make("Ramp", ShaderKind::Lit, config.rampColor);
    gem = Make("Gem", ShaderKind::Lit, config.gemColor);
    gateFrame = Make("Gate Frame", ShaderKind::Lit, config.gateFrameColor);
    tile = Make("Finish Tile", ShaderKind::Lit, config.tileColor);
    bonusBox = Make("Bonus Box", ShaderKind::Lit, config.bonusBoxColor);
    hat = Make("Hat", ShaderKind::Lit, config.hatColor);
    pad = Make("Jump Pad", ShaderKind::Lit, config.rampColor);
    hangPoint = Make("Hang Point", ShaderKind::Yarn, config.yarnColors[static_cast<size_t>(Colors::Red)]);
}

std::shared_ptr<Material> LevelMaterials::Tinted(const Color& c) {
    for (const auto& m : _tinted) {
        if (m->color() == c) return m;
    }
    _tinted.push_back(Make("Tinted", ShaderKind::Lit, c));
    return _tinted.back();
}
