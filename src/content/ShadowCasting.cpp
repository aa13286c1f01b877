#include "ShadowCasting.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/GameObject.h"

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

BlobShadow* ShadowCasting::Glow(GameObject& go, ParticleEmitter& flame, float radius, const Color& color) {
    BlobShadow* glow = Add(go, radius, Vector3::zero(), 0.55f);
    glow->color = color;
    glow->glowOf = &flame;
    glow->fadeHeight = 3.0f;
    return glow;
}
