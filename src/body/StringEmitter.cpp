/*
 * Each physics step runs one mode: the swing rope first, else emission, else cutting off a string
 * left over once emission is off. The shared stepping calls back into the overrides here, which
 * supply the path, the part's colour and, for a repeated-mesh string, a copy count that follows
 * the points. While forceStop is set, the delayed start in EndStep waits too.
 */
#include "StringEmitter.h"
#include "StringPart.h"
#include "platform/math/Mathf.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/TubeGenerator.h"
#include "platform/time/Time.h"

void StringEmitter::Start() { Part(); }

StringPart* StringEmitter::Part() {
    if (!_linked) {
        // Set before the search, so a failed search is not repeated either. Start, TakeSpline and
        // the colour lookup all come through here, so whichever runs first does the linking.
        _linked = true;
        if (Transform* parent = transform().parent()) mySourceSpline = parent->gameObject().GetComponentInParent<StringPart>();
        ReserveScratch();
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
    EndStep();
}

void StringEmitter::Update() {
    if (forceStop || !isSwingRope) return;
    // Only the hand end is moved here; easing the far end as well would apply the ease more than
    // once per physics step.
    if (SplineComputer* rope = stringEffect.get(); rope != nullptr && rope->pointCount() >= 2) {
        rope->SetPointPosition(0, transform().position());
        rope->Rebuild();
    }
}

void StringEmitter::StepSwingRope() {
    // The rope is made once per swing; a second swing (after a revive) gets a rope of its own.
    if (!hasRope || !stringEffect) {
        if (stringEffect) CutOff();
        // Without nodes, no rigid body drives the two points and this class places both. If no
        // path is spare, hasRope is left alone and the next step tries again.
        if (!MakeNewString(false)) return;
        hasRope = true;
    }
    SplineComputer& rope = *stringEffect;
    rope.SetPointPosition(0, transform().position());
    if (GameObject* hang = hangPoint.get()) {
        const Vector3 end = rope.GetPointPosition(1);
        // A step of 0.02 s gives 0.14, so an end 1 unit away closes to 0.86. The clamp stops a
        // step longer than 1/7 s from overshooting the hang point.
        const float t = Mathf::Clamp01(Time::deltaTime() * kRopeEaseRate);
        rope.SetPointPosition(1, end + (hang->transform().position() - end) * t);
    }
    rope.Rebuild();
}

void StringEmitter::BeforeRefresh() {
    if (isMeshSpline) {
        if (meshGen) meshGen->size = particleSize;
    } else if (!isMoto && currentTubeGenerator) {
        currentTubeGenerator->size = particleSize;
    }
}

SplinePoint StringEmitter::PointAtPartColour() {
    const StringPart* part = Part();
    return PointHere(part != nullptr ? part->GetColorAtCurrenHealth() : Color::white());
}

SplineComputer* StringEmitter::TakeSpline() {
    Part();
    if (!isMeshSpline) return TakeTubeSpline();
    GameObject* instance = Instantiate(stringTemplate, nullptr);
    if (instance == nullptr) return nullptr;
    instance->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    SplineComputer* s = instance->GetComponentInChildren<SplineComputer>(true);
    meshGen = instance->GetComponentInChildren<SplineMesh>(true);
    // The copy count is then changed only by AfterPointAdded and AfterOldestDropped.
    if (meshGen && meshGen->channelCount() > 0) meshGen->GetChannel(0).autoCount = false;
    if (s != nullptr) s->space = SplineComputer::Space::World;
    return s;
}

void StringEmitter::AfterPointAdded() {
    if (isMeshSpline && meshGen && meshGen->channelCount() > 0) {
        ++meshGen->GetChannel(0).count;
        meshGen->Rebuild();
    }
}

// The copies of a repeated-mesh string follow its point count, so a string held at its longest keeps
// its copies' length instead of packing ever more of them.
void StringEmitter::AfterOldestDropped() {
    if (isMeshSpline && meshGen && meshGen->channelCount() > 0) {
        SplineMesh::Channel& channel = meshGen->GetChannel(0);
        if (channel.count > 0) --channel.count;
    }
}

void StringEmitter::CreateSwingRope(Transform* hang) {
    // The loose string being drawn is cut off as usual rather than forgotten in the scene.
    if (stringEffect) CutOff();
    // With a null `hang` the rope is still made, but its far end stays where it started.
    hangPoint = hang != nullptr ? &hang->gameObject() : nullptr;
    isSwingRope = true;
}

void StringEmitter::ReleaseSwingRope() { isSwingRope = false; }

void StringEmitter::DisableRope() {
    if (stringEffect) stringEffect->gameObject().SetActive(false);
}
