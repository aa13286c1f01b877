#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class BlobShadow;
class GameObject;
class ParticleEmitter;

// Blob shadows for what stands on the track: the runners, pickups and hazards each get a soft disc on
// the road under them. A shadow falls on the ground and ramp layers only, so it is not caught by walls,
// gates or trigger volumes. Nothing here has a collider or runs per frame; only a window draws it.
struct ShadowCasting {
    static constexpr float kOpacity = 0.38f;

    // A shadow of `radius` world units (at the object's scale) under `go`, centred on `offset` in its space.
    static BlobShadow* Add(GameObject& go, float radius, const Vector3& offset = Vector3::zero(), float opacity = kOpacity);
    // A warm glow on the ground under a flame, showing while `flame` burns.
    static BlobShadow* Glow(GameObject& go, ParticleEmitter& flame, float radius, const Color& color);
};
