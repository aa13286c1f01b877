#include "LooseStringEmitter.h"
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

void LooseStringEmitter::ReserveScratch() { _scratch.reserve(static_cast<size_t>(std::max(maxSplinePoints, 0)) + 2); }

void LooseStringEmitter::StepEmitting() {
    if (canAdd) {
        // Without a spare path there is no string; the next step asks again.
        if (!stringEffect && !MakeNewString()) return;
        canUpdate = true;
        if (Time::time() > lastEmitted) {
            if (stringEffect->pointCount() > maxSplinePoints) ReduceSplinePoints();
            // The newest node starts its last 10 s; it is no longer the newest, whether or not a new
            // point gets a node, so it is handed back only once.
            if (PathNode* newest = HeldLastNode()) NodePool::agent->RemoveNode(newest, kNodeLifetime);
            lastNode = nullptr;
            AddPoint();
        }
    } else {
        canEmit = false;
    }
    if (canUpdate) RefreshString();
}

void LooseStringEmitter::EndStep() {
    if (shouldEmitNextFrame) {
        shouldEmitNextFrame = false;
        canAdd = true;
    }
}

void LooseStringEmitter::RefreshString() {
    SplineComputer* s = stringEffect.get();
    if (s == nullptr) return;
    BeforeRefresh();
    if (PathNode* newest = HeldLastNode()) newest->transform().SetPosition(transform().position());
    s->Rebuild();
}

void LooseStringEmitter::CutOff() {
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
    AfterCutOff();
    currentIndex = 0;
    canUpdate = false;
    canAdd = true;
}

SplinePoint LooseStringEmitter::PointHere(const Color& color) const {
    return SplinePoint(transform().position(), color, 1.0f, Vector3::up());
}

void LooseStringEmitter::PlaceNode(PathNode& node) const {
    node.transform().SetPositionAndRotation(transform().position(), Quaternion::identity());
}

bool LooseStringEmitter::MakeNewString(bool withNodes) {
    SplineComputer* s = TakeSpline();
    if (s == nullptr) return false;
    stringEffect = s;
    _scratch.assign(2, FirstPoint());
    s->SetPoints(_scratch);

    if (withNodes) {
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
    }
    currentIndex = 2;
    s->Rebuild();
    return true;
}

SplineComputer* LooseStringEmitter::TakeTubeSpline() {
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

void LooseStringEmitter::AddPoint() {
    SplineComputer& s = *stringEffect;
    s.SetPoint(currentIndex, NextPoint());
    NodePool* pool = NodePool::agent;
    PathNode* node = pool != nullptr ? pool->CreateNode() : nullptr;
    // With the pool empty the point stays written and the next step writes the same index again.
    if (node == nullptr) return;
    PlaceNode(*node);
    node->AddConnection(&s, currentIndex);
    SetLastNode(node);
    ++currentIndex;
    lastEmitted = Time::time() + emissionRate;
    AfterPointAdded();
}

void LooseStringEmitter::ReduceSplinePoints() {
    SplineComputer* s = stringEffect.get();
    if (s == nullptr || s->pointCount() == 0) return;
    const std::vector<SplinePoint>& points = s->points();
    _scratch.assign(points.begin() + 1, points.end());
    // Node connections keep their indices: afterwards each node drives the point one further along.
    s->SetPoints(_scratch);
    if (currentIndex > 0) --currentIndex;
    AfterOldestDropped();
    s->RebuildImmediate();
}

PathNode* LooseStringEmitter::HeldLastNode() {
    // The node may have gone back with a removed string and be out again on someone else's.
    if (lastNode && (NodePool::agent == nullptr || !NodePool::agent->Holds(lastNode.get(), _lastHandOut))) lastNode = nullptr;
    return lastNode.get();
}

void LooseStringEmitter::SetLastNode(PathNode* node) {
    lastNode = node;
    _lastHandOut = node != nullptr ? node->handOut : 0;
}
