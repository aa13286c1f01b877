#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include <vector>

class ParticleEmitter;

// A soft dark disc on the ground under an object, so its height and its lane read from the chase camera.
// Data only: the window front end finds the ground below the object (a ray straight down that hits only
// `groundLayers`) and draws every shadow in view in one batch. Headless runs never look at it, and it
// has no collider, so it changes nothing in play.
class BlobShadow final : public Component {
public:
    BlobShadow();
    ~BlobShadow() override;

    float radius = 0.5f;       // world units on the ground right under the object, at object scale 1
    float opacity = 0.4f;      // darkness at the centre when the object touches the ground, 0–1
    float fadeHeight = 8.0f;   // world units above the ground at which the shadow has faded out and shrunk to half
    int groundLayers = 0;      // layer mask of what the shadow falls on; 0 draws nothing
    Vector3 offset;            // the shadow's centre, in the object's local space (a blade's middle, say)
    // Whether the object's scale (its x) sizes the shadow: a runner that grows casts a wider one.
    bool scalesWithObject = true;
    // The disc's colour: black for a shadow; a warm colour makes it a glow on the ground (a flame's).
    Color color = Color::black();
    // When set, the disc shows only while this emitter has live particles, the more the stronger (a flame
    // thrower's glow comes and goes with its flame).
    Ref<ParticleEmitter> glowOf;

    // The front end's memory of the ground below, so a still object casts one ray, not one per frame: the
    // point the last ray left from and the ground it found (`hit` false over a gap).
    struct Ground {
        Vector3 from;
        Vector3 point;
        Vector3 normal = Vector3::up();
        bool hit = false;
        bool valid = false;  // false until the first ray
    };
    Ground ground;

    // Every shadow alive, in creation order (for the window front end).
    static const std::vector<BlobShadow*>& all();
};
