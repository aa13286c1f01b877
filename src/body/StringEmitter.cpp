#include "StringEmitter.h"
#include "NodePool.h"
#include "StringPart.h"
#include "flow/GameManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"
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

void StringEmitter::Start() { Part(); }

StringPart* StringEmitter::Part() {
    if (!_linked) {
        _linked = true;
        if (Transform* parent = transform().parent()) mySourceSpline = parent->gameObject().GetComponentInParent<StringPart>();
        _scratch.reserve(static_cast<size_t>(std::max(maxSplinePoints, 0)) + 2);
    }
    return mySourceSpline.get();
}

void StringEmitter::FixedUpdate() {
    if (forceStop) return;
    if (isSwingRope) {
        StepSwingRope();
    } else if (canEmit) {
        StepEmitting();
    } else if (stringEffect) {
        CutOff();
    }
    if (shouldEmitNextFrame) {
        shouldEmitNextFrame = false;
        canAdd = true;
    }
}

void StringEmitter::Update() {
    if (forceStop || !isSwingRope) return;
    if (SplineComputer* rope = stringEffect.get(); rope != nullptr && rope->pointCount() >= 2) {
        rope->SetPointPosition(0, transform().position());
        rope->Rebuild();
    }
}

void StringEmitter::StepSwingRope() {
    // The rope is made once per swing; a second swing (after a revive) gets a rope of its own.
    if (!hasRope || !stringEffect) {
        if (stringEffect) CutOff();
        if (!MakeNewString()) return;
        hasRope = true;
    }
    SplineComputer& rope = *stringEffect;
    rope.SetPointPosition(0, transform().position());
    if (GameObject* hang = hangPoint.get()) {
        const Vector3 end = rope.GetPointPosition(1);
        const float t = Mathf::Clamp01(Time::deltaTime() * kRopeEaseRate);
        rope.SetPointPosition(1, end + (hang->transform().position() - end) * t);
    }
    rope.Rebuild();
}

void StringEmitter::StepEmitting() {
    if (canAdd) {
        // Without a spare path there is no loose string; the next step asks again.
        if (!stringEffect && !MakeNewString()) return;
        canUpdate = true;
        if (Time::time() > lastEmitted) {
            if (stringEffect->pointCount() > maxSplinePoints) ReduceSplinePoints();
            // The newest node starts its last 10 s; it is no longer the newest, whether or not a new
            // point gets a node, so it is handed back only once.
            if (lastNode) {
                if (NodePool* pool = NodePool::agent) pool->RemoveNode(lastNode.get(), kNodeLifetime);
                lastNode = nullptr;
            }
            AddPoint();
        }
    } else {
        canEmit = false;
    }
    if (canUpdate) RefreshString();
}

void StringEmitter::RefreshString() {
    SplineComputer* s = stringEffect.get();
    if (s == nullptr) return;
    if (isMeshSpline) {
        if (meshGen) meshGen->size = particleSize;
    } else if (!isMoto && currentTubeGenerator) {
        currentTubeGenerator->size = particleSize;
    }
    if (lastNode) lastNode->transform().SetPosition(transform().position());
    s->Rebuild();
}

void StringEmitter::CutOff() {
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
    meshGen = nullptr;
    currentIndex = 0;
    canUpdate = false;
    canAdd = true;
}

SplinePoint StringEmitter::PointHere() const {
    const StringPart* part = mySourceSpline.get();
    SplinePoint p(transform().position(), part != nullptr ? part->GetColorAtCurrenHealth() : Color::white(), 1.0f,
                  Vector3::up());
    return p;  // both tangents zero
}

void StringEmitter::PlaceNode(PathNode& node) const {
    node.transform().SetPositionAndRotation(transform().position(), Quaternion::identity());
}

bool StringEmitter::MakeNewString() {
    Part();
    SplineComputer* s = TakeSpline();
    if (s == nullptr) return false;
    stringEffect = s;
    _scratch.assign(2, PointHere());
    s->SetPoints(_scratch);

    if (!isSwingRope) {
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
        if (lastNode && pool != nullptr) pool->RemoveNode(lastNode.get());
        lastNode = second;
    }
    currentIndex = 2;
    s->Rebuild();
    return true;
}

SplineComputer* StringEmitter::TakeSpline() {
    SplineComputer* s = nullptr;
    if (isMeshSpline) {
        GameObject* instance = Instantiate(stringTemplate, nullptr);
        if (instance == nullptr) return nullptr;
        instance->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
        s = instance->GetComponentInChildren<SplineComputer>(true);
        meshGen = instance->GetComponentInChildren<SplineMesh>(true);
        if (meshGen && meshGen->channelCount() > 0) meshGen->GetChannel(0).autoCount = false;
        if (s != nullptr) s->space = SplineComputer::Space::World;
        return s;
    }
    NodePool* pool = NodePool::agent;
    if (pool == nullptr || (s = pool->CreateSpline()) == nullptr) return nullptr;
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

void StringEmitter::AddPoint() {
    SplineComputer& s = *stringEffect;
    s.SetPoint(currentIndex, PointHere());
    NodePool* pool = NodePool::agent;
    PathNode* node = pool != nullptr ? pool->CreateNode() : nullptr;
    // With the pool empty the point stays written and the next step writes the same index again.
    if (node == nullptr) return;
    PlaceNode(*node);
    node->AddConnection(&s, currentIndex);
    lastNode = node;
    ++currentIndex;
    lastEmitted = Time::time() + emissionRate;
    if (isMeshSpline && meshGen && meshGen->channelCount() > 0) {
        ++meshGen->GetChannel(0).count;
        meshGen->Rebuild();
    }
}

void StringEmitter::ReduceSplinePoints() {
    SplineComputer* s = stringEffect.get();
    if (s == nullptr || s->pointCount() == 0) return;
    const std::vector<SplinePoint>& points = s->points();
    _scratch.assign(points.begin() + 1, points.end());
    // Node connections keep their indices: afterwards each node drives the point one further along.
    s->SetPoints(_scratch);
    if (currentIndex > 0) --currentIndex;
    // The copies of a repeated-mesh string follow its point count, so a string held at its longest
    // keeps its copies' length instead of packing ever more of them.
    if (isMeshSpline && meshGen && meshGen->channelCount() > 0) {
        SplineMesh::Channel& channel = meshGen->GetChannel(0);
        if (channel.count > 0) --channel.count;
    }
    s->RebuildImmediate();
}

void StringEmitter::CreateSwingRope(Transform* hang) {
    // The loose string being drawn is cut off as usual rather than forgotten in the scene.
    if (stringEffect) CutOff();
    hangPoint = hang != nullptr ? &hang->gameObject() : nullptr;
    isSwingRope = true;
}

void StringEmitter::ReleaseSwingRope() { isSwingRope = false; }

void StringEmitter::DisableRope() {
    if (stringEffect) stringEffect->gameObject().SetActive(false);
}
