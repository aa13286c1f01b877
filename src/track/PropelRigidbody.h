#pragma once
#include "IPropelBehavior.h"
#include "platform/scene/Behaviour.h"

class Rigidbody;

// The runner's side of a launch: gives the object's rigid body the launch velocity. The engine has 3D
// bodies only, so there is no 2D body to feed.
class PropelRigidbody final : public Behaviour, public IPropelBehavior {
public:
    Ref<Rigidbody> cachedRigidbody3D;  // the body on this object, looked up when it is created; may be empty

    // Sets the body's velocity to `velocity` (frozen axes stay frozen); nothing without a body.
    void React(const Vector3& velocity) override;

protected:
    void Awake() override;
};
