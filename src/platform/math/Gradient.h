#pragma once
#include "Color.h"
#include <array>

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Up to eight colour keys and eight alpha keys, blended linearly; time is clamped to [0, 1].
class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    // Keys are taken in time order; extras past eight are dropped.
    void SetKeys(const GradientColorKey* colors, int colorCount, const GradientAlphaKey* alphas, int alphaCount);
    Color Evaluate(float time) const;

    int colorKeyCount() const { return _colorCount; }
    int alphaKeyCount() const { return _alphaCount; }
    const GradientColorKey& colorKey(int i) const { return _colors[static_cast<size_t>(i)]; }
    const GradientAlphaKey& alphaKey(int i) const { return _alphas[static_cast<size_t>(i)]; }

private:
    std::array<GradientColorKey, kMaxKeys> _colors{{{Color::white(), 0.0f}, {Color::white(), 1.0f}}};
    std::array<GradientAlphaKey, kMaxKeys> _alphas{{{1.0f, 0.0f}, {1.0f, 1.0f}}};
    int _colorCount = 2;
    int _alphaCount = 2;
};
