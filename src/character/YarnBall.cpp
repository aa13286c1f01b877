#include "YarnBall.h"
#include "StringCharacter.h"
#include "YarnBallMesh.h"
#include "body/Colorizer.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>

namespace {
constexpr size_t kStringsHeld = 32;  // loose strings hidden at once: more than the eleven parts ever trail
constexpr size_t kRenderersHeld = 512;  // the figure's (more than 128 with its yarn and bones), its outfit's and its loose end's, with room to spare
constexpr size_t kTorsoPart = 5;     // the part whose bounds the roll's ball is centred on
constexpr float kTailLift = 0.06f;   // world units the tail is raised: over the tiles' 0.055-high surfaces
}

void YarnBall::Awake() {
    // Everything the roll's start needs is made here, with the scene, so that the frame the roll starts
    // in allocates nothing: the ball's own copies of its meshes (painted then) and room for the lists.
    _hiddenStrings.reserve(kStringsHeld);
    _renderers.reserve(kRenderersHeld);
    for (GameObject* piece : {turns.get(), tail.get()}) {
        auto* filter = piece != nullptr ? piece->GetComponent<MeshFilter>() : nullptr;
        if (filter != nullptr && filter->sharedMesh) filter->sharedMesh = std::make_shared<Mesh>(*filter->sharedMesh);
    }
}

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
    _renderers.clear();
    r.gameObject().GetComponentsInChildren<MeshRenderer>(_renderers, true);
    for (MeshRenderer* m : _renderers) {
        if (&m->transform() != &transform() && !m->transform().IsChildOf(&transform())) m->SetEnabled(false);
    }
    // The ball is wound from the runner's own yarn: the torso's material, the body's colours.
    const StringPart* torso = r.stringParts.size() > kTorsoPart ? r.stringParts[kTorsoPart].get() : nullptr;
    const MeshRenderer* yarn = torso != nullptr ? torso->myRenderer.get() : nullptr;
    const Colorizer* colors = r.GetComponent<Colorizer>();
    for (GameObject* piece : {turns.get(), tail.get()}) {
        if (piece == nullptr) continue;
        if (auto* m = piece->GetComponent<MeshRenderer>(); m != nullptr && yarn != nullptr) m->SetSharedMaterial(yarn->sharedMaterial());
        auto* filter = piece->GetComponent<MeshFilter>();
        if (filter != nullptr && filter->sharedMesh && colors != nullptr) {
            if (piece == turns.get()) {
                YarnBallMesh::PaintBall(*filter->sharedMesh, colors->characterColor);
            } else {
                YarnBallMesh::PaintTail(*filter->sharedMesh, colors->characterColor);
            }
        }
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
    // The ball stands on the collider's lowest point, or on the ground where the collider sinks into it
    // (the roll holds the ball's height by hand): the runner's carrier stays at the height of the run
    // finish, the runway's surface, while the roll carries it straight on.
    float foot = centre.y - radius;
    if (const Transform* carrier = body.parent()) foot = std::max(foot, carrier->position().y);
    transform().SetPositionAndRotation(Vector3(centre.x, foot + radius * share, centre.z), Quaternion::identity());
    const float scale = ball->radius * share;
    transform().SetLocalScale(Vector3::one() * scale);
    if (GameObject* wound = turns.get()) wound->transform().SetRotation(body.rotation());
    // However small the ball, the strand on the ground stays over the tiles.
    const float worldScale = radius * share;
    if (GameObject* strand = tail.get(); strand != nullptr && worldScale > 1e-4f) {
        strand->transform().SetLocalPosition(Vector3(0.0f, kTailLift / worldScale, 0.0f));
    }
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
