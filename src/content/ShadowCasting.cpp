/*
 * Attaches blob shadows to objects: Add sets up one disc, and Along and Glow build on it, for a
 * row of discs and for a coloured disc tied to a flame.
 */
#include "ShadowCasting.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/GameObject.h"
#include <algorithm>
#include <cmath>

namespace {
int GroundLayers() { return LayerMask::GetMask({"Ground", "Ramp"}); }
}  // namespace

BlobShadow* ShadowCasting::Add(GameObject& go, float radius, const Vector3& offset, float opacity) {
    auto* shadow = go.AddComponent<BlobShadow>();
    shadow->radius = radius;
    shadow->offset = offset;
    shadow->opacity = opacity;
    shadow->groundLayers = GroundLayers();
    return shadow;
}

void ShadowCasting::Along(GameObject& go, const Vector3& from, const Vector3& to, float radius, float opacity) {
    const float length = Vector3::Distance(from, to);
    // At least two discs, since the spacing below divides by discs - 1. Length 5 with radius 1
    // gives 6 discs, one unit apart; the radius must be above zero, as it divides the length.
    const int discs = std::max(2, static_cast<int>(std::ceil(length / radius)) + 1);
    // Two overlapping discs of a each darken by 1 − (1 − a)²: pick a so that this is the wanted opacity.
    const float each = 1.0f - std::sqrt(1.0f - std::clamp(opacity, 0.0f, 1.0f));
    for (int i = 0; i < discs; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(discs - 1);
        Add(go, radius, from + (to - from) * f, each);
    }
}

BlobShadow* ShadowCasting::Glow(GameObject& go, ParticleEmitter& flame, float radius, const Color& color) {
    BlobShadow* glow = Add(go, radius, Vector3::zero(), 0.55f);
    glow->color = color;
    glow->glowOf = &flame;
    glow->fadeHeight = 3.0f;
    return glow;
}
