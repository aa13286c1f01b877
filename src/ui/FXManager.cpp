#include "FXManager.h"
#include "flow/LevelData.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/Tweens.h"
#include <algorithm>

namespace {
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
    const Transform* frame = transform().parent() != nullptr ? transform().parent() : &transform();
    const Vector3 push = frame->up() * 15.0f + frame->forward() * 30.0f;
    for (const Ref<MeshFilter>& filter : d.myFilters) {
        if (!filter) continue;
        GameObject& piece = filter->gameObject();
        // A piece already thrown is on the thrown layer. (The pieces' own tags can't tell: the meshes hang
        // below the tagged collider and carry no tag of their own.)
        if (piece.layer == kThrownLayer) continue;
        auto* rb = piece.GetComponent<Rigidbody>();
        if (rb == nullptr) rb = piece.AddComponent<Rigidbody>();
        rb->isKinematic = false;
        rb->AddForce(push, ForceMode::Impulse);
        rb->SetAngularVelocity({Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f), Random::Range(-10.0f, 10.0f)});
        Untag(piece);
        Presentation::Get().Impact(HapticType::Heavy);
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
        Tweens::KillTarget(&d.gameObject().transform());
    }
    d.SetEnabled(false);
}

void FXManager::CreateBrokenObstacle(ObstacleData& d) {
    for (const Ref<MeshFilter>& filter : d.myFilters) {
        if (!filter) continue;
        GameObject& piece = filter->gameObject();
        GameObject* burst = nullptr;
        if (brokenObstacle) {
            burst = Instantiate(brokenObstacle, nullptr);
        } else {
            burst = GameObject::Create("Broken Obstacle");
            burst->AddComponent<ParticleEmitter>();
        }
        if (burst == nullptr) continue;
        burst->transform().SetPositionAndRotation(piece.transform().position(), piece.transform().rotation());
        if (auto* emitter = burst->GetComponent<ParticleEmitter>()) {
            const Vector3 size = filter->sharedMesh ? filter->sharedMesh->bounds().size() : Vector3::one();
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
