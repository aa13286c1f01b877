/*
 * Simulates particles on the CPU and lists every emitter for drawing. Awake reserves the store and
 * may start a cycle; after that Update drives Simulate once per frame. Simulate ages and moves the
 * existing particles first and emits afterwards, so a new particle stays at its birth point until
 * the next step. Timed, distance and manual emission all end in EmitAt, which enforces the limits
 * and draws from the emitter's own generator.
 */
#include "ParticleEmitter.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"
#include <algorithm>
#include <cmath>

namespace {
// Never destroyed: the world that owns the components may outlive any static here at exit.
std::vector<ParticleEmitter*>& Registry() {
    static auto* emitters = new std::vector<ParticleEmitter*>();
    return *emitters;
}
}  // namespace

ParticleEmitter::ParticleEmitter() { Registry().push_back(this); }

ParticleEmitter::~ParticleEmitter() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<ParticleEmitter*>& ParticleEmitter::all() { return Registry(); }

void ParticleEmitter::Awake() {
    Reserve();
    _lastPosition = transform().position();
    _hasLastPosition = true;
    if (playOnAwake) Play();
}

void ParticleEmitter::Update() { Simulate(Time::deltaTime()); }

void ParticleEmitter::Reserve() {
    if (maxParticles > 0 && _particles.capacity() < static_cast<size_t>(maxParticles)) {
        _particles.reserve(static_cast<size_t>(maxParticles));
    }
}

void ParticleEmitter::Play() {
    Reserve();
    _playing = true;
    _emitting = true;
    _time = 0.0f;
    _timeCarry = 0.0f;
    _distanceCarry = 0.0f;
    // Restarting the distance measure here keeps a jump made before Play from being filled with a
    // trail of particles.
    _lastPosition = transform().position();
    _hasLastPosition = true;
}

void ParticleEmitter::Stop(bool clear) {
    _playing = false;
    _emitting = false;
    if (clear) Clear();
}

void ParticleEmitter::Clear() { _particles.clear(); }

void ParticleEmitter::Emit(int count) {
    Reserve();
    const Vector3 at = transform().position();
    for (int i = 0; i < count; ++i) EmitAt(at);
}

float ParticleEmitter::NextRandom() {
    // splitmix64: small, fast and good enough for effects.
    if (_rng == 0) _rng = 0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(randomSeed) + 1);
    uint64_t z = (_rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::EmitAt(const Vector3& position) {
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    // Raising maxParticles during play has no effect beyond the reserved capacity until Reserve,
    // Play or Emit runs.
    if (_particles.size() == _particles.capacity()) return;  // never grow while stepping
    // A direction in the cone: tilt away from forward by up to coneAngle, about a random roll.
    const float tilt = coneAngle * NextRandom();
    const float roll = 360.0f * NextRandom();
    // The tilt applies first, then the roll swings it about the forward axis. The tilt angle is
    // uniform, so directions crowd towards the middle of the cone.
    const Quaternion local = Quaternion::AngleAxis(roll, Vector3::forward()) * Quaternion::AngleAxis(tilt, Vector3::right());
    const Vector3 dir = transform().rotation() * (local * Vector3::forward());
    Particle& p = _particles.emplace_back();
    p.position = position;
    p.velocity = dir * startSpeed;
    p.color = startColor;
    // With startSize 2 and a variation of 0.25, sizes run from 1.5 up to just under 2.5. The extra
    // random number is drawn only when there is a variation.
    p.size = startSizeVariation > 0.0f ? startSize * (1.0f + startSizeVariation * (2.0f * NextRandom() - 1.0f)) : startSize;
    p.age = 0.0f;
    p.lifetime = startLifetime;
}

void ParticleEmitter::Simulate(float dt) {
    const Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f) * gravityModifier;
    const Vector3 now = transform().position();
    const Vector3 from = _hasLastPosition ? _lastPosition : now;
    _lastPosition = now;
    _hasLastPosition = true;
    const Vector3 carried = followObject ? now - from : Vector3::zero();
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved particle is still
            // processed in this step.
            p = _particles.back();  // order is not kept: the front end sorts what it needs
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt + carried;
        ++i;
    }

    if (_emitting) {
        // The fraction carries over between steps: at 10 per second and 0.016 s a step adds 0.16,
        // so the seventh reaches 1.12, emits one particle and keeps 0.12.
        _timeCarry += rateOverTime * dt;
        const int byTime = static_cast<int>(_timeCarry);
        _timeCarry -= static_cast<float>(byTime);
        for (int i = 0; i < byTime; ++i) EmitAt(now);

        _distanceCarry += rateOverDistance * Vector3::Distance(from, now);
        const int byDistance = static_cast<int>(_distanceCarry);
        _distanceCarry -= static_cast<float>(byDistance);
        // Spread along the way the object moved, so a fast emitter leaves an even trail.
        for (int i = 0; i < byDistance; ++i) {
            // For four particles the points lie at 1/4, 2/4, 3/4 and the full way; the start is
            // left out because the previous step ended there.
            EmitAt(Vector3::LerpUnclamped(from, now, static_cast<float>(i + 1) / static_cast<float>(byDistance)));
        }

        _time += dt;
        if (_time >= duration) {
            if (looping) {
                // The overshoot is kept, so a 5 s cycle reaching 5.02 restarts at 0.02. A zero
                // duration is caught because fmod by zero gives NaN.
                _time = duration > 0.0f ? std::fmod(_time, duration) : 0.0f;
            } else {
                _emitting = false;
            }
        }
    }
    // A finished cycle still counts as playing until its last particle has died.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}
