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
    // A soft streak under something long (a super rope): discs along the segment `from`–`to` in the
    // object's space, about a radius apart, each lighter than a lone disc so that where two overlap the
    // streak is about as dark as one shadow of `opacity`.
    static void Along(GameObject& go, const Vector3& from, const Vector3& to, float radius, float opacity = kOpacity);
    // A warm glow on the ground under a flame, showing while `flame` burns.
    static BlobShadow* Glow(GameObject& go, ParticleEmitter& flame, float radius, const Color& color);
};
