/*
 * Builds the shared materials from the level palette in one pass, reading the config only in the
 * constructor, and makes further lit ones on demand through Tinted.
 */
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
        // Cues follow the Colors order but start at 1: blue gets 1, red 2 and green 3.
        _yarn[static_cast<size_t>(i)]->SetInt("_ColorCue", i + 1);  // blue stripes, red dots, green checks
    }
    road = Make("Road", ShaderKind::Lit, config.roadColor);
    // Same colour as `road` but a separate material, because the pattern set on `road` below would
    // otherwise show on the blocks too.
    roadBlock = Make("Road Block", ShaderKind::Lit, config.roadColor);
    road->SetInt("_Pattern", 1);  // kerb dashes, seams across: see the renderer's road pattern
    road->SetColor("_PatternColor", config.roadEdgeColor);
    road->SetVector("_PatternParams", Vector4(config.roadWidth, 0.0f, 0.0f, 0.0f));
    wall = Make("Split Wall", ShaderKind::Lit, config.wallColor);
    ramp = Make("Ramp", ShaderKind::Lit, config.rampColor);
    gem = Make("Gem", ShaderKind::Lit, config.gemColor);
    gateFrame = Make("Gate Frame", ShaderKind::Lit, config.gateFrameColor);
    tile = Make("Finish Tile", ShaderKind::Lit, config.tileColor);
    bonusBox = Make("Bonus Box", ShaderKind::Lit, config.bonusBoxColor);
    hat = Make("Hat", ShaderKind::Lit, config.hatColor);
    pad = Make("Jump Pad", ShaderKind::Lit, config.rampColor);
    gateFrame->SetInt("_FadeWhenOccluding", 1);
    warning = Make("Warning", ShaderKind::Lit, config.warningColor);
    warning->SetInt("_Pattern", 3);
    warning->SetColor("_PatternColor", config.warningStripeColor);
    blade = Make("Blade", ShaderKind::Lit, config.bladeColor);
    hazardFrame = Make("Hazard Frame", ShaderKind::Lit, config.hazardFrameColor);
    for (Material* m : {warning.get(), blade.get(), hazardFrame.get()}) m->SetInt("_FadeWhenOccluding", 1);
    // Takes the red yarn colour but is a material of its own, not Yarn(Colors::Red), and is given
    // no _ColorCue here.
    hangPoint = Make("Hang Point", ShaderKind::Yarn, config.yarnColors[static_cast<size_t>(Colors::Red)]);
}

// Searches by colour and keeps each material it makes, so the list grows with the number of
// distinct colours and is never trimmed. Callers share the result: recolouring it would change it
// for all its holders and lose the match for its old colour.
std::shared_ptr<Material> LevelMaterials::Tinted(const Color& c) {
    for (const auto& m : _tinted) {
        if (m->color() == c) return m;
    }
    _tinted.push_back(Make("Tinted", ShaderKind::Lit, c));
    return _tinted.back();
}
