#include "FeverEffect.h"
#include "NodePool.h"
#include "flow/GameManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/TubeGenerator.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include <algorithm>

namespace {
constexpr int kTubeSampleRate = 6;
constexpr int kTubeSides = 4;
const Vector2 kTubeUvOffset{1.28f, 0.0f};

bool GameIsOver() { return GameManager::agent != nullptr && GameManager::agent->isGameOver; }
}  // namespace

void FeverEffect::Start() { _scratch.reserve(static_cast<size_t>(std::max(maxSplinePoints, 0)) + 2); }

void FeverEffect::FixedUpdate() {
    if (forceStop) return;
    if (canEmit) {
        StepEmitting();
    } else if (stringEffect) {
        CutOff();
    }
    if (shouldEmitNextFrame) {
        shouldEmitNextFrame = false;
        canAdd = true;
    }
}

void FeverEffect::StepEmitting() {
    if (canAdd) {
        if (!stringEffect && !MakeNewString()) return;  // no spare path: the next step asks again
        canUpdate = true;
        if (Time::time() > lastEmitted) {
            if (stringEffect->pointCount() > maxSplinePoints) ReduceSplinePoints();
            // The newest node starts its last 10 s and is handed back only once, whether or not the
            // new point gets a node of its own.
            if (PathNode* newest = HeldLastNode()) NodePool::agent->RemoveNode(newest, kNodeLifetime);
            lastNode = nullptr;
            AddPoint();
        }
    } else {
        canEmit = false;
    }
    if (canUpdate) RefreshString();
}

// Unlike a part's loose string, the trail keeps the thickness it started with.
void FeverEffect::RefreshString() {
    SplineComputer* s = stringEffect.get();
    if (s == nullptr) return;
    if (PathNode* newest = HeldLastNode()) newest->transform().SetPosition(transform().position());
    s->Rebuild();
}

void FeverEffect::CutOff() {
    if (SplineComputer* s = stringEffect.get()) {
        Ref<SplineComputer> cut = s;
        // After a lost or won game the cut string stays in the scene.
        Tweens::DelayedCall(kCutStringLifetime, [cut] {
            if (GameIsOver() || NodePool::agent == nullptr) return;
            NodePool::agent->RemoveSpline(cut.get());
        }).SetLink(s->gameObject().handle());
    }
    stringEffect = nullptr;
    currentTubeGenerator = nullptr;
    currentIndex = 0;
    canUpdate = false;
    canAdd = true;
}

SplinePoint FeverEffect::PointHere(const Color& color) const {
    return SplinePoint(transform().position(), color, 1.0f, Vector3::up());  // both tangents zero
}

void FeverEffect::PlaceNode(PathNode& node) const {
    node.transform().SetPositionAndRotation(transform().position(), Quaternion::identity());
}

bool FeverEffect::MakeNewString() {
    SplineComputer* s = TakeSpline();
    if (s == nullptr) return false;
    stringEffect = s;
    // The first two points read the gradient at the step itself, not at step × 0.125.
    _scratch.assign(2, PointHere(ropeGradient.Evaluate(static_cast<float>(steps))));
    s->SetPoints(_scratch);

    NodePool* pool = NodePool::agent;
    PathNode* first = pool != nullptr ? pool->CreateNode() : nullptr;
    if (first != nullptr) {
        PlaceNode(*first);
        first->AddConnection(s, 0);
        pool->RemoveNode(first, kFirstNodeLifetime);
    }
    PathNode* second = pool != nullptr ? pool->CreateNode() : nullptr;
    if (second != nullptr) {
        PlaceNode(*second);
        second->AddConnection(s, 1);
    }
    if (PathNode* old = HeldLastNode()) pool->RemoveNode(old);
    SetLastNode(second);
    currentIndex = 2;
    s->Rebuild();
    return true;
}

SplineComputer* FeverEffect::TakeSpline() {
    NodePool* pool = NodePool::agent;
    SplineComputer* s = pool != nullptr ? pool->CreateSpline() : nullptr;
    if (s == nullptr) return nullptr;
    s->space = SplineComputer::Space::World;
    s->type = SplineComputer::Type::CatmullRom;
    s->sampleRate = kTubeSampleRate;
    currentTubeGenerator = s->GetComponent<TubeGenerator>();
    if (TubeGenerator* tube = currentTubeGenerator.get()) {
        tube->uvOffset = kTubeUvOffset;
        tube->uvMode = TubeGenerator::UVMode::UniformClip;
        tube->size = particleSize;
        tube->sides = kTubeSides;
    }
    if (ropeMaterial) {
        if (auto* renderer = s->GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(ropeMaterial);
    }
    return s;
}

void FeverEffect::AddPoint() {
    SplineComputer& s = *stringEffect;
    s.SetPoint(currentIndex, PointHere(ropeGradient.Evaluate(static_cast<float>(steps) * kColorStepTime)));
    // The colour moves on with every point written, whether or not it gets a node.
    steps = steps + 1 > 7 ? 0 : steps + 2;
    NodePool* pool = NodePool::agent;
    PathNode* node = pool != nullptr ? pool->CreateNode() : nullptr;
    // With the pool empty the point stays written and the next step writes the same index again.
    if (node == nullptr) return;
    PlaceNode(*node);
    node->AddConnection(&s, currentIndex);
    SetLastNode(node);
    ++currentIndex;
    lastEmitted = Time::time() + emissionRate;
}

void FeverEffect::ReduceSplinePoints() {
    SplineComputer* s = stringEffect.get();
    if (s == nullptr || s->pointCount() == 0) return;
    const std::vector<SplinePoint>& points = s->points();
    _scratch.assign(points.begin() + 1, points.end());
    // Node connections keep their indices: afterwards each node drives the point one further along.
    s->SetPoints(_scratch);
    if (currentIndex > 0) --currentIndex;
    s->RebuildImmediate();
}

PathNode* FeverEffect::HeldLastNode() {
    // The node may have gone back with a removed string and be out again on someone else's.
    if (lastNode && (NodePool::agent == nullptr || !NodePool::agent->Holds(lastNode.get(), _lastHandOut))) lastNode = nullptr;
    return lastNode.get();
}

void FeverEffect::SetLastNode(PathNode* node) {
    lastNode = node;
    _lastHandOut = node != nullptr ? node->handOut : 0;
}
