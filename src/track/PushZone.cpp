/*
 * Turns contact between runner and wall into pushing. The trigger callbacks count the runner's
 * volumes inside the zone, and Update pauses the runner, counts the wall down and moves the
 * follower along. Release undoes the pause when contact ends, the wall stops being pushable or the
 * zone is disabled.
 */
#include "PushZone.h"
#include "PushWall.h"
#include "character/StringCharacter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineFollower.h"

StringCharacter* PushZone::RunnerOf(Collider* other) {
    if (other == nullptr) return nullptr;
    // Goes through the attached body, so colliders on different child objects lead to the same
    // runner.
    Rigidbody* body = other->attachedRigidbody();
    return body != nullptr ? body->gameObject().GetComponent<StringCharacter>() : nullptr;
}

void PushZone::OnTriggerEnter(Collider* other) {
    StringCharacter* runner = RunnerOf(other);
    if (runner == nullptr) return;
    if (_runner.get() != runner) {
        _runner = runner;
        _contacts = 0;
    }
    // With two volumes inside, one leaving still keeps the push going; it ends when the count
    // reaches 0.
    ++_contacts;
}

void PushZone::OnTriggerExit(Collider* other) {
    if (RunnerOf(other) == nullptr || _runner.get() != RunnerOf(other)) return;
    if (_contacts > 0) --_contacts;
    if (_contacts == 0) Release();
}

void PushZone::Update() {
    StringCharacter* runner = _runner.get();
    PushWall* w = wall.get();
    if (runner == nullptr || w == nullptr || _contacts == 0) return;
    if (!runner->isPlaying || runner->isFinish || w->gameObject().layer != PushWall::kPushLayer) {
        Release();
        return;
    }
    if (!_pushing) {
        _pushing = true;
        runner->PauseRunning();
    }
    const Vector3 before = w->transform().position();
    w->DecressAmount();
    // The runner keeps against the wall: its follower goes the way the wall slid, toward percent 0.
    SplineFollower* follower = runner->follower.get();
    // DecressAmount moves the wall directly, so the slide is measured from its position before and
    // after the call.
    const float slid = Vector3::Distance(before, w->transform().position());
    if (follower != nullptr && follower->spline && slid > 0.0f) {
        const float length = follower->spline->CalculateLength();
        if (length > 0.0f) follower->SetPercent(follower->percent() - static_cast<double>(slid / length));
    }
    // Checked in the same frame the wall runs out, because once the wall reference is empty Update
    // returns early and would leave the runner paused.
    if (w->destroyRequested() || w->gameObject().destroyRequested()) Release();
}

void PushZone::OnDisable() { Release(); }

void PushZone::Release() {
    // Only a pause made by this zone is undone; a release without pushing leaves the runner's
    // state alone.
    if (_pushing && _runner) _runner->UnpauseRunning();
    _pushing = false;
    _contacts = 0;
}
