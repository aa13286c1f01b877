#pragma once
#include "Material.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <cstdint>
#include <memory>
#include <vector>

// One live particle, in world space.
struct Particle {
    Vector3 position;  // world units
    Vector3 velocity;  // world units per second
    Color color = Color::white();
    float size = 1.0f;      // world units
    float age = 0.0f;       // seconds of scaled time since it was emitted
    float lifetime = 1.0f;  // seconds; the particle dies when its age reaches this
};

// A particle system as data: emission by time and by distance moved, a simple simulation (straight
// flight under optional gravity) and the live particles for the front end to draw. Particles are emitted
// at the object's position into a cone about its forward axis. The particle store is reserved for
// `maxParticles` when the emitter wakes (and when Play or Emit find it smaller), so stepping allocates
// nothing. Its random numbers come from its own generator, so effects never shift the game's sequence.
class ParticleEmitter final : public Behaviour {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    // Every emitter that exists, active or not, in the order they were made: the front end draws from
    // this list instead of searching the world's objects each frame.
    static const std::vector<ParticleEmitter*>& all();

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;           // seconds of one emission cycle; a non-looping emitter stops after one
    float rateOverTime = 10.0f;      // particles per second of scaled time while emitting
    float rateOverDistance = 0.0f;   // particles per world unit the object moves while emitting
    float startLifetime = 5.0f;      // seconds
    float startSpeed = 5.0f;         // world units per second
    float startSize = 1.0f;          // world units
    Color startColor = Color::white();
    float gravityModifier = 0.0f;    // multiple of 9.81 units/s² downward
    float coneAngle = 25.0f;         // degrees between the forward axis and the widest emission direction
    int maxParticles = 1000;         // emission beyond this many live particles is dropped
    // Live particles move along with the object (its position, not its turns): a flash riding a runner
    // stays on the runner instead of being left behind on the road.
    bool followObject = false;
    uint32_t randomSeed = 1;
    std::shared_ptr<Material> material;
    float startSizeVariation = 0.0f;  // each particle's size is startSize × (1 ± up to this), at random
    // Over its life a particle's drawn colour moves from its own to endColor (alpha too) and its drawn size
    // to endSizeMultiplier times its own, when colorOverLifetime is set. Read by the front end only.
    bool colorOverLifetime = false;
    Color endColor = Color::clear();
    float endSizeMultiplier = 1.0f;

    // Starts (or restarts) a cycle of emission. Does nothing to particles already alive.
    void Play();
    // Stops emitting; live particles carry on to the end of their lives unless `clear` is set.
    void Stop(bool clear = false);
    // Kills every live particle.
    void Clear();
    // Makes room for maxParticles now rather than when the emitter first wakes: builders of pooled
    // effects call it, so an effect fired for the first time mid-run allocates nothing.
    void Reserve();
    // Emits `count` particles now, playing or not, up to maxParticles.
    void Emit(int count);

    // True from Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool isPlaying() const { return _playing; }
    // True while the emitter adds particles by time and distance.
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    float time() const { return _time; }  // seconds into the current cycle

    // One step of `dt` seconds: ages and moves the particles, removes the dead, emits by time and by
    // the distance the object moved since the last step. Update runs it with the scaled frame time.
    void Simulate(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    void EmitAt(const Vector3& position);
    float NextRandom();  // [0, 1)

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _timeCarry = 0.0f;      // fraction of a particle owed by time
    float _distanceCarry = 0.0f;  // fraction of a particle owed by distance
    Vector3 _lastPosition;
    bool _hasLastPosition = false;
    uint64_t _rng = 0;
};
