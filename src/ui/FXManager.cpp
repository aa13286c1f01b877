/*
 * Plays particle effects and takes obstacles apart, either by flinging their pieces as rigid
 * bodies or by swapping them for bursts. Pooled effects go through TakeFromPool, are placed and
 * set up, and end in Fire, which emits at once and so needs the settings made beforehand. One-off
 * effects come from CreateBurst and are scheduled for destruction three seconds later. The
 * following colour burst is also gated by lastTime, which it moves forward itself.
 */
#include "FXManager.h"
#include "flow/LevelData.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/Tweens.h"
#include "flow/ColorManager.h"
#include "SoundsManager.h"
#include "platform/time/Time.h"
#include <algorithm>

namespace {
Color ColorOf(Colors c) {
    // Without a live manager, a temporary default-constructed one supplies the colour.
    return ColorManager::agent != nullptr ? ColorManager::agent->Get(c) : ColorManager().Get(c);
}

// Marks the whole subtree, not just the piece. ThrowObject skips whatever is on the thrown layer,
// so a listed mesh nested under a piece already thrown stays attached and flies along with it.
void Untag(GameObject& go) {
    go.tag = "Untagged";
    go.layer = FXManager::kThrownLayer;
    for (Transform* child : go.transform().children()) Untag(child->gameObject());
}
}  // namespace

void FXManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void FXManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void FXManager::ThrowObject(ObstacleData& d) {
    if (!d.enabled()) return;  // already thrown
    SoundsManager::PlayIfAny("game_stone");
    const Transform* frame = transform().parent() != nullptr ? transform().parent() : &transform();
    // Directions come from the parent's frame, so the throw follows the way that frame faces. As
    // an impulse it is divided by mass: a piece of mass 1 gains 15 units per second upward and 30
    // forward, one of mass 2 half of that.
    const Vector3 push = frame->up() * 15.0f + frame->forward() * 30.0f;
    for (const Ref<MeshFilter>& filter : d.myFilters) {
        if (!filter) continue;
        GameObject& piece = filter->gameObject();
        // A piece already thrown is on the thrown layer. (The pieces' own tags can't tell: the meshes hang
        // below the tagged collider and carry no tag of their own.)
        if (piece.layer == kThrownLayer) continue;
        auto* rb = piece.GetComponent<Rigidbody>();
        if (rb == nullptr) rb = piece.AddComponent<Rigidbody>();
        // A kinematic body ignores forces, so this has to precede the impulse.
        rb->isKinematic = false;
        rb->AddForce(push, ForceMode::Impulse);
        rb->SetAngularVelocity({Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f)});
        Untag(piece);
        Presentation::Get().Impact(HapticType::Heavy);
        // Detaching with the world pose kept lets the piece fly freely from where it was, no
        // longer carried or hidden by the obstacle's own objects.
        piece.transform().SetParent(nullptr, true);
        Tweens::DelayedCall(2.0f, [p = Ref<GameObject>(&piece)] {
            if (p) p->SetActive(false);
        }).SetLink(piece.handle());
    }
    if (d.myRoot != nullptr) {
        d.myRoot->layer = kThrownLayer;
        d.myRoot->tag = "Untagged";
    }
    if (d.myAnimator != nullptr) {
        d.myAnimator->SetEnabled(false);
    } else if (d.hasTween) {
        // Without an animator, a tween on the obstacle's transform may be what moves it, and it
        // would go on running after the throw.
        Tweens::KillTarget(&d.gameObject().transform());
    }
    // This is also the mark that the check at the top reads, making a second throw of the same
    // obstacle a no-op.
    d.SetEnabled(false);
}

void FXManager::CreateBrokenObstacle(ObstacleData& d) {
    SoundsManager::PlayIfAny("game_stone");
    for (const Ref<MeshFilter>& filter : d.myFilters) {
        if (!filter) continue;
        GameObject& piece = filter->gameObject();
        GameObject* burst = CreateBurst(brokenObstacle, "Broken Obstacle");
        if (burst == nullptr) continue;
        burst->transform().SetPositionAndRotation(piece.transform().position(), piece.transform().rotation());
        if (auto* emitter = burst->GetComponent<ParticleEmitter>()) {
            const Vector3 size = filter->sharedMesh ? filter->sharedMesh->bounds().size() : Vector3::one();
            // The particle count grows with the box volume, within limits: a unit cube gives 100,
            // a cube of side 0.5 gives 12.5 and is raised to 50, and one of side 2 gives 800 and
            // is cut to 180. A piece without a mesh counts as a unit cube.
            const float volume = size.x * size.y * size.z * 100.0f;
            emitter->maxParticles = static_cast<int>(std::clamp(volume, 50.0f, 180.0f));
            emitter->Play();
            emitter->Emit(emitter->maxParticles);
        }
        Object::Destroy(burst, 3.0f);
        piece.SetActive(false);
    }
    if (d.myAnimator != nullptr) d.myAnimator->SetEnabled(false);
    if (d.myRoot != nullptr) d.myRoot->SetActive(false);
}

GameObject* FXManager::CreateBurst(const Template& t, const char* name) {
    if (t) return Instantiate(t, nullptr);
    World::Get().BeginBuild();  // the emitter's settings are in place before it wakes and reserves
    GameObject* burst = GameObject::Create(name);
    auto* emitter = burst->AddComponent<ParticleEmitter>();
    emitter->looping = false;
    emitter->rateOverTime = 0.0f;
    emitter->startLifetime = 0.8f;
    emitter->maxParticles = 60;
    World::Get().EndBuild();
    return burst;
}

GameObject* FXManager::TakeFromPool(std::vector<Ref<GameObject>>& pool) {
    if (pool.empty()) return nullptr;
    GameObject* first = pool.front().get();
    // Rotates even when the front reference is empty, so a destroyed object moves to the back and
    // the next call gets a different entry.
    std::rotate(pool.begin(), pool.begin() + 1, pool.end());
    return first;
}

void FXManager::Fire(GameObject& effect) {
    effect.SetActive(true);
    auto* emitter = effect.GetComponent<ParticleEmitter>();
    if (emitter == nullptr) return;
    emitter->Play();
    emitter->Emit(emitter->maxParticles);
    // Just the first child is looked at; emitters deeper down or on later children are not
    // restarted here.
    if (Transform* child = effect.transform().GetChild(0)) {
        if (auto* inner = child->gameObject().GetComponent<ParticleEmitter>()) {
            inner->Play();
            inner->Emit(inner->maxParticles);
        }
    }
}

void FXManager::CreateCollectedWrongFX(const Vector3& p, Colors c, int maxParticles, float scale) {
    GameObject* fx = TakeFromPool(wrongCollectedPool);
    if (fx == nullptr) return;
    fx->transform().SetPosition(p);
    fx->SetActive(true);
    fx->transform().SetLocalScale(fx->transform().localScale() * scale);
    if (auto* emitter = fx->GetComponent<ParticleEmitter>()) {
        emitter->startColor = ColorOf(c);
        // Set before Fire, which emits exactly this many particles.
        emitter->maxParticles = maxParticles;
    }
    Fire(*fx);
}

void FXManager::CreateChangedColorFX(const Vector3& p, Colors c) {
    GameObject* fx = CreateBurst(ChangedColorParticle, "Changed Color");
    if (fx == nullptr) return;
    fx->transform().SetPosition(p);
    fx->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    if (auto* emitter = fx->GetComponent<ParticleEmitter>()) {
        emitter->startColor = ColorOf(c);
        emitter->Play();
        emitter->Emit(emitter->maxParticles);
    }
    Object::Destroy(fx, 3.0f);
}

void FXManager::CreateChangedColorFX(const Vector3& p, Colors /*c*/, Transform* parent, bool isFever) {
    // After a burst at 10.0 s, a call at 10.1 s returns here without particles or sound, and one
    // after 10.2 s goes through.
    if (Time::time() < lastTime) return;
    const int bursts = isFever ? 4 : 1;
    for (int i = 0; i < bursts; ++i) {
        GameObject* fx = TakeFromPool(changedColorPool);
        if (fx == nullptr) break;
        Transform& t = fx->transform();
        t.SetPosition(p);
        t.SetEulerAngles({-90.0f, 0.0f, 0.0f});
        t.SetParent(parent, true);
        // Comes after the reparenting, which keeps the world size and so rewrites the local scale.
        // Set here, the burst is twice the parent's scale on every reuse, with nothing
        // accumulating.
        t.SetLocalScale(Vector3::one() * 2.0f);
        Fire(*fx);
    }
    lastTime = Time::time() + kFollowingBurstGap;
    SoundsManager::PlayIfAny("game_switch");
}

void FXManager::CreateCollectedColorGemFX(const Vector3& p) {
    GameObject* fx = TakeFromPool(gemHitPool);
    if (fx == nullptr) return;
    fx->transform().SetPosition(p);
    Fire(*fx);
}

void FXManager::CreateGemBlast(const Vector3& p) {
    SoundsManager::PlayIfAny("game_bomb");
    GameObject* fx = CreateBurst(gemBlast, "Gem Blast");
    if (fx == nullptr) return;
    fx->transform().SetPosition(p);
    fx->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
    if (auto* emitter = fx->GetComponent<ParticleEmitter>()) {
        emitter->Play();
        emitter->Emit(emitter->maxParticles);
    }
    Object::Destroy(fx, 3.0f);
}

void FXManager::SetSpeedLines(float amount) {
    if (!speedLines) return;
    speedLines->rateOverDistance = amount;
    // Play is called just when the emitter is idle, so changing the amount does not restart lines
    // already running.
    if (amount > 0.0f && !speedLines->isEmitting()) speedLines->Play();
}
