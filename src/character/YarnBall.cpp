#include "YarnBall.h"
#include "StringCharacter.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>

namespace {
constexpr size_t kStringsHeld = 32;  // loose strings hidden at once: more than the eleven parts ever trail
constexpr size_t kTorsoPart = 5;     // the part whose bounds the roll's ball is centred on
}

void YarnBall::Awake() { _hiddenStrings.reserve(kStringsHeld); }

void YarnBall::LateUpdate() {
    StringCharacter* r = runner.get();
    if (r == nullptr) return;
    if (!_shown) {
        if (!r->isFinalRun) return;
        Show();
    }
    PlaceOnCollider();
    HideLooseStrings();
}

void YarnBall::Show() {
    _shown = true;
    StringCharacter& r = *runner;
    _collider = r.GetComponent<SphereCollider>();
    // The figure, its outfit and its loose end give way to the ball.
    std::vector<MeshRenderer*> renderers;
    r.gameObject().GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* m : renderers) {
        if (&m->transform() != &transform() && !m->transform().IsChildOf(&transform())) m->SetEnabled(false);
    }
    // The ball is wound from the runner's own yarn: it takes the torso's material.
    const StringPart* torso = r.stringParts.size() > kTorsoPart ? r.stringParts[kTorsoPart].get() : nullptr;
    const MeshRenderer* yarn = torso != nullptr ? torso->myRenderer.get() : nullptr;
    for (GameObject* piece : {turns.get(), tail.get()}) {
        if (piece == nullptr) continue;
        if (auto* m = piece->GetComponent<MeshRenderer>(); m != nullptr && yarn != nullptr) m->SetSharedMaterial(yarn->sharedMaterial());
        piece->SetActive(true);
    }
}

void YarnBall::PlaceOnCollider() {
    const SphereCollider* ball = _collider.get();
    if (ball == nullptr) return;
    const Transform& body = runner->transform();
    const float share = emptyShare + (1.0f - emptyShare) * std::clamp(runner->health, 0.0f, 1.0f);
    const float radius = ball->radius * body.lossyScale().y;  // the collider's, in world units
    const Vector3 centre = body.TransformPoint(ball->center);
    // A smaller ball keeps the collider's lowest point, so it rolls on the ground rather than floating.
    transform().SetPositionAndRotation(centre - Vector3(0.0f, radius * (1.0f - share), 0.0f), Quaternion::identity());
    transform().SetLocalScale(Vector3::one() * (ball->radius * share));
    if (GameObject* wound = turns.get()) wound->transform().SetRotation(body.rotation());
}

void YarnBall::HideLooseStrings() {
    // A string handed back to the pool is shown again, so that whoever takes it next sees it.
    for (size_t i = 0; i < _hiddenStrings.size();) {
        MeshRenderer* m = _hiddenStrings[i].get();
        if (m != nullptr && m->gameObject().activeInHierarchy()) {
            ++i;
            continue;
        }
        if (m != nullptr) m->SetEnabled(true);
        _hiddenStrings[i] = _hiddenStrings.back();
        _hiddenStrings.pop_back();
    }
    for (const Ref<StringPart>& p : runner->stringParts) {
        const StringPart* part = p.get();
        const StringEmitter* emitter = part != nullptr ? part->stringEmitter.get() : nullptr;
        const SplineComputer* spline = emitter != nullptr ? emitter->stringEffect.get() : nullptr;
        auto* m = spline != nullptr ? spline->GetComponent<MeshRenderer>() : nullptr;
        if (m == nullptr || !m->enabled() || _hiddenStrings.size() >= kStringsHeld) continue;
        m->SetEnabled(false);
        _hiddenStrings.emplace_back(m);
    }
}
