#include "StringPart.h"
#include "HealthListner.h"
#include "StringEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/MeshGenerator.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/TubeGenerator.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include <algorithm>

void StringPart::Start() { Link(); }

void StringPart::Link() {
    if (_linked) return;
    _linked = true;
    stringEmitter = GetComponentInChildren<StringEmitter>(true);
    dynamicMesh = GetComponentInChildren<MeshGenerator>(true);
    _listner = GetComponentInChildren<HealthListner>(true);
    if (Transform* b = transform().GetChild(kBoneChildIndex)) {
        boneTransform = &b->gameObject();
        originalBoneSize = b->localScale();
    }
    if (dynamicMesh) myRenderer = dynamicMesh->GetComponent<MeshRenderer>();
}

SplineComputer* StringPart::Spline() const {
    MeshGenerator* mesh = dynamicMesh.get();
    if (mesh == nullptr) return nullptr;
    if (SplineComputer* s = mesh->spline.get()) return s;
    return mesh->GetComponent<SplineComputer>();
}

Transform* StringPart::bone() const {
    GameObject* b = boneTransform.get();
    return b != nullptr ? &b->transform() : nullptr;
}

// ---- The drawing step ------------------------------------------------------------------------------

void StringPart::FillAmount(float value) {
    Link();
    if (value == 0.0f && forcedEmission) forcedEmission = false;

    StringEmitter* emitter = stringEmitter.get();
    const float now = Time::time();
    if (value < _fillAmount) {
        // Shrinking: new points may be added; emission itself only after an unbroken decrease, or
        // earlier through the arming sequence that partial mode starts.
        if (emitter != nullptr) emitter->canAdd = true;
        if (now - emissionStopped > kEmissionRearmDelay) {
            if (emitter != nullptr) emitter->canEmit = true;
            emissionStopped = 0.0f;
        }
    } else if (!forcedEmission) {
        // The first update without a decrease withdraws canAdd, which makes the emitter stop.
        if (emitter != nullptr) emitter->canAdd = false;
        emissionStopped = now;
    }

    // A fill that falls again wants a heal of its own; one that has risen has shown the heal.
    if (value < _fillAmount) {
        isDead = true;
        healStarted = false;
    } else if (value > _fillAmount) {
        isDead = false;
    }
    _fillAmount = value;
    // A part a listener has marked keeps isDead while its decay has not begun.
    if (value == 1.0f && !killed) isDead = false;
    if (!isDead) healStarted = false;

    if (value > kEmptyFill && value < 1.0f) {
        EnterPartial();
        PlaceEmitter();
    } else if (value >= 1.0f) {
        _fillAmount = 1.0f;
        GoFull();
    } else {
        GoEmpty();
    }
}

void StringPart::EnterPartial() {
    if (!shouldUpdate) {
        if (dynamicMesh) dynamicMesh->gameObject().SetActive(true);
        if (gameObject().activeInHierarchy()) StartCoroutine(ArmEmitter());
        if (myBoneRigidbody && !isHead) RestoreBone();
        // A part without a bone has nothing to put back, but its string is drawn again: it takes part
        // in the owner's health once more.
        if (!hasBone) isDismounted = false;
        forcedRestored = false;
        shouldUpdate = true;
    }
    if (isHead && !forcedRestored) ApplyHeadRule();
    ClipMesh();
}

void StringPart::ApplyHeadRule() {
    if (!dynamicMesh) return;
    const double clip = ClipEnd();
    const double fill = static_cast<double>(_fillAmount);
    if (clip > fill && !boneReleased) {
        ReleaseBone();
    } else if (clip < fill && boneReleased && !forcedReleased && myBoneRigidbody) {
        RestoreBone();
    }
}

void StringPart::ClipMesh() {
    if (!dynamicMesh) return;
    if (ClipEnd() == static_cast<double>(_fillAmount)) return;
    SetClipEnd(_fillAmount);
    RebuildMesh();
}

SplineMesh::Channel* StringPart::MeshChannel() const {
    if (!isMeshSpline) return nullptr;
    auto* repeated = dynamic_cast<SplineMesh*>(dynamicMesh.get());
    return repeated != nullptr && repeated->channelCount() > 0 ? &repeated->GetChannel(0) : nullptr;
}

double StringPart::ClipEnd() const {
    if (const SplineMesh::Channel* channel = MeshChannel()) return channel->clipTo;
    return dynamicMesh ? dynamicMesh->clipTo : 1.0;
}

void StringPart::SetClipEnd(float clip) {
    MeshGenerator* mesh = dynamicMesh.get();
    if (mesh == nullptr) return;
    SplineMesh::Channel* channel = MeshChannel();
    if (channel == nullptr) {
        mesh->clipTo = static_cast<double>(clip);
        return;
    }
    // A repeated-mesh part clips through its channel and keeps the generator's whole range, so that
    // it can be drawn again after it has emptied; its copies follow the fill.
    mesh->clipTo = 1.0;
    channel->clipTo = static_cast<double>(clip);
    if (originalCount > 0) channel->count = static_cast<int>(clip * static_cast<float>(originalCount));
}

void StringPart::GoFull() {
    if (!shouldUpdate) return;
    shouldUpdate = false;
    isDead = false;
    if (stringEmitter) stringEmitter->canEmit = false;
    if (dynamicMesh) {
        SetClipEnd(1.0f);
        RebuildMesh();
    }
}

void StringPart::GoEmpty() {
    if (!shouldUpdate) return;
    _fillAmount = 0.0f;
    SetClipEnd(0.0f);
    isDismounted = true;
    shouldUpdate = false;
    if (dynamicMesh) dynamicMesh->gameObject().SetActive(false);
    if (!isHead && !forcedReleased && !forcedRestored) ReleaseBone();
    forcedRestored = false;
}

void StringPart::PlaceEmitter() {
    StringEmitter* emitter = stringEmitter.get();
    SplineComputer* path = Spline();
    if (emitter == nullptr || path == nullptr) return;
    SplineSample sample;
    path->Evaluate(static_cast<double>(_fillAmount), sample);
    emitter->transform().SetPositionAndRotation(sample.position, Quaternion::LookRotation(sample.direction));
}

Routine StringPart::ArmEmitter() {
    co_await WaitForSeconds(kEmitterArmDelay);
    if (shouldEmit && stringEmitter) stringEmitter->canEmit = true;
}

// ---- The bone --------------------------------------------------------------------------------------

void StringPart::ReleaseBone() {
    Link();
    Transform* b = bone();
    if (!hasBone || b == nullptr) {
        boneReleased = true;
        isDead = true;
        return;
    }
    // A bone that is already detached keeps the pose recorded at its first release: recording it again
    // would take its world pose, which a later restore would apply relative to the part.
    const bool detached = static_cast<bool>(myBoneRigidbody);
    Rigidbody* body = detached ? myBoneRigidbody.get() : b->gameObject().AddComponent<Rigidbody>();
    boneReleased = true;
    isDead = true;
    myBoneRigidbody = body;
    if (detached) return;
    DetachBone(*body);
}

void StringPart::DetachBone(Rigidbody& body) {
    Transform& b = *bone();
    bonePosition = b.localPosition();
    boneRotation = b.localEulerAngles();
    b.SetParent(nullptr, true);
    // The bone falls and tumbles but does not drift sideways or forward.
    body.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    body.settleTime = 0.25f;
    if (Collider* c = b.gameObject().GetComponent<Collider>()) c->SetEnabled(true);
}

void StringPart::RestoreBone() {
    Transform* b = bone();
    if (!hasBone || b == nullptr) {
        boneReleased = false;
        isDismounted = false;
        return;
    }
    Rigidbody* body = myBoneRigidbody ? myBoneRigidbody.get() : b->gameObject().GetComponent<Rigidbody>();
    boneReleased = false;
    isDismounted = false;
    b->SetParent(&transform(), false);
    b->SetLocalPosition(bonePosition);
    b->SetLocalEulerAngles(boneRotation);
    b->SetLocalScale(originalBoneSize);
    // The collider that the release enabled stays enabled.
    Object::Destroy(body);
    myBoneRigidbody = nullptr;
}

void StringPart::ForceReleaseBone() {
    Link();
    Transform* b = bone();
    if (!hasBone || b == nullptr) {
        forcedReleased = true;
        boneReleased = true;
        return;
    }
    if (!isHead) return;
    if (!boneReleased) {
        boneReleased = true;
        Rigidbody* body = b->gameObject().AddComponent<Rigidbody>();
        myBoneRigidbody = body;
        DetachBone(*body);
    }
    forcedReleased = true;
}

void StringPart::DisableBone() {
    if (myBoneRigidbody && boneTransform) boneTransform->SetActive(false);
}

// ---- Health ----------------------------------------------------------------------------------------

void StringPart::StopHealthDecrease(bool shouldKillTweens, float duration) {
    if (shouldKillTweens) Tweens::Kill(myListnerID);
    killed = false;
    healStarted = isDead;
    // No id, easing or time setting of its own: the service's defaults apply. Linked so that it never
    // writes into a destroyed part.
    Tweens::To([this] { return fillMultiplier; }, [this](float v) { fillMultiplier = v; }, 1.0f, duration)
        .SetLink(gameObject().handle());
}

void StringPart::ScheduleDecay(float delay, float duration) {
    // Linked to the part's object: neither the start nor the decay outlives the part.
    Tweens::DelayedCall(delay, [this, duration] {
        Tweens::To([this] { return fillMultiplier; }, [this](float v) { fillMultiplier = v; }, 0.0f, duration)
            .SetId(myListnerID)
            .SetLink(gameObject().handle());
    }, true)
        .SetId(myListnerID)
        .SetLink(gameObject().handle());
}

void StringPart::ForceRestore() {
    Link();
    fillMultiplier = 1.0f;
    forcedRestored = true;
    // Through partial mode, which shows a hidden string again and puts a non-head bone back.
    FillAmount(0.5f);
    FillAmount(1.0f);
    RebuildPathAndMesh();
    if (isHead && myBoneRigidbody) RestoreBone();
}

// ---- Thickness, emission, rope ---------------------------------------------------------------------

void StringPart::SetStringTickness(float tickness, bool /*controlGroup*/) {
    rebuildTween.Kill();
    rebuildTween = Tweens::DelayedCall(kThicknessDelay, [this, tickness] { ApplyThickness(tickness); })
                       .SetLink(gameObject().handle());
}

void StringPart::ApplyThickness(float tickness) {
    Link();
    if (!dynamicMesh) return;
    // A repeated-mesh part keeps its thickness.
    if (!isMeshSpline) {
        dynamicMesh->size = tickness;
        if (stringEmitter) stringEmitter->particleSize = tickness;
    }
    RebuildMesh();
}

void StringPart::SetEmitting(bool status) {
    Link();
    StringEmitter* emitter = stringEmitter.get();
    if (emitter == nullptr) return;
    emitter->canEmit = status;
    emitter->canAdd = status;
    if (_fillAmount == 0.0f || _fillAmount == 1.0f) emitter->canEmit = false;
}

void StringPart::SetEmissionRate(float rate) {
    Link();
    if (stringEmitter) stringEmitter->emissionRate = rate;
}

void StringPart::ForceStopnEmitting() {
    Link();
    if (stringEmitter) stringEmitter->DisableRope();
}

void StringPart::CreateSwingRope(Transform* hang) {
    Link();
    if (stringEmitter) stringEmitter->CreateSwingRope(hang);
}

void StringPart::ReleaseSwingRope() {
    Link();
    if (stringEmitter) stringEmitter->ReleaseSwingRope();
}

// ---- Colour and rebuilds ---------------------------------------------------------------------------

void StringPart::SetPointsColor(const Gradient& gradient, float from, float to) {
    Link();
    const bool authoring = !Application::isPlaying;
    if (authoring) {
        if (Transform* child = transform().Find("String")) {
            if (auto* mesh = child->gameObject().GetComponent<MeshGenerator>()) dynamicMesh = mesh;
        }
    }
    SplineComputer* path = Spline();
    if (path == nullptr) return;
    const int n = path->pointCount();
    for (int i = 0; i < n; ++i) {
        const float t = n > 1 ? from + (to - from) * static_cast<float>(i) / static_cast<float>(n - 1) : from;
        path->SetPointColor(i, gradient.Evaluate(t));
    }
    if (authoring) RebuildPathAndMesh();
}

void StringPart::DelayedRebuild(int framesDelay) {
    if (framesDelay <= 0) {
        RebuildPathAndMesh();
        return;
    }
    StartCoroutine(RebuildAfterFrames(framesDelay));
}

Routine StringPart::RebuildAfterFrames(int framesDelay) {
    for (int i = 0; i < framesDelay; ++i) co_await WaitForEndOfFrame();
    RebuildPathAndMesh();
}

void StringPart::ForceRebuild() { RebuildPathAndMesh(); }

void StringPart::RebuildMesh() {
    if (dynamicMesh) dynamicMesh->RebuildNowOrWhenDrawn();
}

void StringPart::SetMeshDrawnOnly(bool drawnOnly) {
    if (dynamicMesh) dynamicMesh->drawnOnly = drawnOnly;
}

void StringPart::RebuildPathAndMesh() {
    Link();
    if (SplineComputer* path = Spline()) path->RebuildImmediate();
    RebuildMesh();
}

Color StringPart::GetColorAtCurrenHealth() const {
    SplineComputer* path = Spline();
    if (path == nullptr || path->pointCount() == 0) return Color::white();
    const int n = path->pointCount();
    const int index = std::clamp(static_cast<int>(_fillAmount * static_cast<float>(n - 1)), 0, n - 1);
    return path->GetPointColor(index);
}

float StringPart::GetPartLenght() const {
    SplineComputer* path = Spline();
    return path != nullptr ? path->CalculateLength(0.0, 1.0) : 0.0f;
}

void StringPart::GetPartSettings() {
    Link();
    auto* repeated = dynamic_cast<SplineMesh*>(dynamicMesh.get());
    if (repeated == nullptr || repeated->channelCount() == 0) return;
    SplineMesh::Channel& channel = repeated->GetChannel(0);
    originalCount = channel.count;
    channel.autoCount = false;
}
