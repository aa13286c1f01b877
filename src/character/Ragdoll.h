#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <array>
#include <vector>

class Animator;
class Collider;
class Rigidbody;

// A rag doll under `root`: its limbs' rigid bodies and colliders lie still (kinematic, colliders off)
// until EnableRagdoll lets them fall, and DisableRagdoll eases them back into the recorded rest pose
// and hands the body back to its animator. Entry i of `colliders` pairs with entry i of `rigidbodies`;
// the scene gives as many colliders as rigid bodies below `root`, in the same order. Scene bindings
// call it; no game code does.
class Ragdoll final : public Behaviour {
public:
    static constexpr int kCachedCount = 11;   // limbs whose rest pose is recorded
    static constexpr float kPoseTime = 0.4f;  // s the limbs take to return to the rest pose

    // Scene settings.
    Ref<Rigidbody> rootRigidbody;  // the body that carries the whole figure while it is animated
    Ref<Collider> rootCollider;    // its object's child 1 takes `root` back in DisableRagdoll
    Ref<Animator> rootAnimator;
    Ref<GameObject> root;          // the top of the limbs

    std::vector<Ref<Collider>> colliders;     // collected at start
    std::vector<Ref<Rigidbody>> rigidbodies;  // collected at start, pairs with colliders
    // The rest pose: local positions and local Euler angles (degrees), recorded while the secondary
    // pointer button is held (an authoring aid).
    std::array<Vector3, kCachedCount> cachedPositions{};
    std::array<Vector3, kCachedCount> cachedRotations{};

    // The limbs fall: the animator and the root body let go, and each limb takes `force` as an impulse.
    void EnableRagdoll(const Vector3& force);
    // The limbs go back under the root collider's object and into the rest pose; 0.4 s later the
    // animator and the root body take over again.
    void DisableRagdoll();
    // angle itself when it is 0 or more, else 360 − (−angle mod 360): an angle in degrees made positive.
    static float UnwrapAngle(float angle);

protected:
    void Start() override;   // collects the limbs and lays them still
    void Update() override;  // records the rest pose while the secondary pointer button is held
};
