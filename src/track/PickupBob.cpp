/*
 * Moves the object along a sine about its starting local height while turning it.
 */
#include "PickupBob.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include <cmath>

void PickupBob::Start() { _baseY = transform().localPosition().y; }

void PickupBob::Update() {
    const float dt = Time::deltaTime();
    // Wrapping keeps the phase small however long the object lives; a period of zero or less holds
    // it at the starting height.
    _phase = period > 0.0f ? std::fmod(_phase + dt, period) : 0.0f;
    Vector3 p = transform().localPosition();
    p.y = _baseY + height * std::sin(_phase / std::max(period, 1e-3f) * 2.0f * Mathf::PI);
    transform().SetLocalPosition(p);
    transform().Rotate(Vector3::up(), degreesPerSecond * dt, Space::Self);
}
