#pragma once
#include "platform/scene/Behaviour.h"

class Rigidbody;

// Pulls a rag doll's spine along with its target each physics step, until the level is over.
class RagdollControl final : public Behaviour {
public:
    // Scene settings.
    Ref<Rigidbody> spine;
    Ref<GameObject> spineTarget;

protected:
    void FixedUpdate() override;  // moves `spine` to spineTarget's world position
};
