/*
 * Switches a figure between animation and falling limbs. Start fills the two lists that both
 * switches walk by index, so it has to run before them. Update overwrites the pose that
 * DisableRagdoll later eases the limbs back to.
 */
#include "Ragdoll.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include <cmath>

namespace {
constexpr int kSecondaryButton = 1;
}

float Ragdoll::UnwrapAngle(float angle) {
    if (angle >= 0.0f) return angle;
    // −450 gives 360 − 90 = 270; a whole negative turn such as −360 gives 360, not 0.
    return 360.0f - std::fmod(-angle, 360.0f);
}

void Ragdoll::Start() {
    if (!root) return;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> shapes;
    root->GetComponentsInChildren<Rigidbody>(bodies, true);
    root->GetComponentsInChildren<Collider>(shapes, true);
    rigidbodies.assign(bodies.begin(), bodies.end());
    colliders.assign(shapes.begin(), shapes.end());
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        if (rigidbodies[i]) rigidbodies[i]->isKinematic = true;
        if (i < colliders.size() && colliders[i]) colliders[i]->SetEnabled(false);
    }
}

void Ragdoll::Update() {
    if (!Input::GetMouseButton(kSecondaryButton)) return;
    // Stops at the shorter of the limb list and the eleven pose slots.
    for (size_t i = 0; i < rigidbodies.size() && i < cachedPositions.size(); ++i) {
        const Rigidbody* body = rigidbodies[i].get();
        if (body == nullptr) continue;
        cachedPositions[i] = body->transform().localPosition();
        cachedRotations[i] = body->transform().localEulerAngles();
    }
}

void Ragdoll::EnableRagdoll(const Vector3& force) {
    if (rootAnimator) rootAnimator->SetEnabled(false);
    // Kinematic, so the root body does not fall along with the limbs.
    if (rootRigidbody) rootRigidbody->isKinematic = true;
    if (rootCollider) rootCollider->SetEnabled(false);
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        Rigidbody* body = rigidbodies[i].get();
        if (body == nullptr) continue;
        body->isKinematic = false;
        if (i < colliders.size() && colliders[i]) colliders[i]->SetEnabled(true);
        body->AddForce(force, ForceMode::Impulse);
    }
}

void Ragdoll::DisableRagdoll() {
    if (!root || !rootCollider) return;
    Transform& top = root->transform();
    // Detached with its world pose kept, so that moving the holder below does not carry the limbs
    // along.
    top.SetParent(nullptr, true);
    Transform& holder = rootCollider->transform();
    if (!colliders.empty() && colliders[0]) {
        const Vector3 at = colliders[0]->transform().position();
        // The holder moves to where the first collider lies but keeps its own height.
        holder.SetPosition(Vector3(at.x, holder.position().y, at.z));
    }
    // With fewer than two children under the holder, the limbs stay without a parent.
    if (holder.childCount() > 1) top.SetParent(holder.GetChild(1), true);
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        Rigidbody* body = rigidbodies[i].get();
        if (body == nullptr) continue;
        // Physics must let go of the limb before the tweens move it.
        body->isKinematic = true;
        if (i < colliders.size() && colliders[i]) colliders[i]->SetEnabled(false);
        // Limbs past the eleventh are stilled but not eased back.
        if (i >= cachedPositions.size()) continue;
        TransformTweens::LocalMove(body->transform(), cachedPositions[i], kPoseTime);
        TransformTweens::LocalRotate(body->transform(), cachedRotations[i], kPoseTime);
    }
    // The callback runs 0.4 s later, so it checks through this reference that the component still
    // exists.
    const Ref<Ragdoll> self(this);
    Tweens::DelayedCall(kPoseTime, [self] {
        if (!self) return;
        if (self->rootAnimator) self->rootAnimator->SetEnabled(true);
        if (self->rootRigidbody) self->rootRigidbody->isKinematic = false;
        if (self->rootCollider) self->rootCollider->SetEnabled(true);
    });
}
