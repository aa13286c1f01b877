#include "CutFeedback.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void CutFeedback::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void CutFeedback::OnDestroy() {
    for (Flash& f : _flashes) EndFlash(f);
    if (shaking() && _shaking) _shaking->transform().SetLocalPosition(_shakeRest);
    _shakeLeft = 0.0f;
    if (agent == this) agent = nullptr;
}

void CutFeedback::Cut(const Vector3& cutPoint, Renderer* tornPart) {
    if (tornPart != nullptr) StartFlash(*tornPart);
    // The parts one hit tears are torn in the same frame: one spray and one shake for all of them.
    const int64_t frame = Time::frameCount();
    if (frame == _lastCutFrame) return;
    _lastCutFrame = frame;
    Spray(cutPoint);
    StartShake();
}

int CutFeedback::flashing() const {
    return static_cast<int>(std::count_if(_flashes.begin(), _flashes.end(), [](const Flash& f) { return f.left > 0.0f; }));
}

void CutFeedback::Spray(const Vector3& at) {
    if (sparkPool.empty()) return;
    GameObject* sparks = sparkPool.front().get();
    std::rotate(sparkPool.begin(), sparkPool.begin() + 1, sparkPool.end());
    if (sparks == nullptr) return;
    sparks->transform().SetPosition(at);
    sparks->SetActive(true);
    if (auto* emitter = sparks->GetComponent<ParticleEmitter>()) {
        emitter->Play();
        emitter->Emit(sparksPerCut);
    }
}

// The action cameras sit beside the main camera under the rig and draw over it while switched on:
// the one drawn last is the one the player sees. A camera elsewhere (none is, in play) is never moved.
GameObject* CutFeedback::SeenCamera() const {
    GameObject* main = shaken.get();
    if (main == nullptr) return nullptr;
    const Camera* top = Camera::top();
    if (top == nullptr) return main;
    GameObject& seen = top->gameObject();
    const Transform* rig = main->transform().parent();
    return &seen == main || (rig != nullptr && seen.transform().parent() == rig) ? &seen : main;
}

void CutFeedback::StartShake() {
    if (!shaken || shakeDuration <= 0.0f || shakeAmplitude <= 0.0f) return;
    FollowSeenCamera();  // a shake on a shake keeps the first rest
    _shakeLeft = shakeDuration;
    _shakeTime = 0.0f;
}

void CutFeedback::FollowSeenCamera() {
    GameObject* seen = SeenCamera();
    if (seen == _shaking.get()) return;
    if (shaking() && _shaking) _shaking->transform().SetLocalPosition(_shakeRest);
    _shaking = seen;
    if (seen != nullptr) _shakeRest = seen->transform().localPosition();
}

// Two sines a little apart in rate and phase, fading linearly: a jolt that settles, the same every time.
void CutFeedback::StepShake(float dt) {
    if (!shaking()) return;
    FollowSeenCamera();
    GameObject* moved = _shaking.get();
    if (moved == nullptr) {
        _shakeLeft = 0.0f;
        return;
    }
    _shakeLeft -= dt;
    _shakeTime += dt;
    if (_shakeLeft <= 0.0f) {
        _shakeLeft = 0.0f;
        moved->transform().SetLocalPosition(_shakeRest);
        _shaking = nullptr;
        return;
    }
    const float fade = _shakeLeft / shakeDuration;
    const float phase = kTwoPi * shakeFrequency * _shakeTime;
    const Vector3 offset(std::sin(phase), 0.6f * std::sin(1.37f * phase + 1.1f), 0.0f);
    moved->transform().SetLocalPosition(_shakeRest + offset * (shakeAmplitude * fade));
}

void CutFeedback::StartFlash(Renderer& part) {
    if (!flashMaterial || flashDuration <= 0.0f) return;
    Flash* slot = nullptr;
    for (Flash& f : _flashes) {
        if (f.left > 0.0f && f.renderer.get() == &part) {
            f.left = flashDuration;  // lit already: lit for longer
            return;
        }
        if (slot == nullptr && f.left <= 0.0f) slot = &f;
    }
    if (slot == nullptr) return;  // every slot lit: this part goes unlit
    slot->renderer = &part;
    slot->original = part.sharedMaterial();
    slot->left = flashDuration;
    part.SetSharedMaterial(flashMaterial);
}

void CutFeedback::EndFlash(Flash& flash) {
    if (flash.left <= 0.0f && !flash.original) return;
    Renderer* r = flash.renderer.get();
    if (r != nullptr && r->sharedMaterial() == flashMaterial) r->SetSharedMaterial(flash.original);
    flash.left = 0.0f;
    flash.renderer = nullptr;
    flash.original.reset();
}

void CutFeedback::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    StepShake(dt);
    for (Flash& f : _flashes) {
        if (f.left <= 0.0f) continue;
        f.left -= dt;
        if (f.left <= 0.0f) EndFlash(f);
    }
}
