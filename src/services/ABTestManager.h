#pragma once
#include "platform/scene/Behaviour.h"

enum class ABTestGroup { A = 0, B = 1 };

// Carries the A/B group of the scene it sits in; the motorcycle exists only in group B.
class ABTestManager final : public Behaviour {
public:
    static inline ABTestManager* agent = nullptr;
    ABTestGroup controlGroup = ABTestGroup::A;

protected:
    void Awake() override {
        if (agent != nullptr && agent != this) Object::Destroy(agent);
        agent = this;
    }
    void OnDestroy() override {
        if (agent == this) agent = nullptr;
    }
};
