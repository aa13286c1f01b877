#pragma once
#include "platform/scene/Behaviour.h"

// The chest room's key companion. When created it takes the static `agent`, removing the component of
// the instance that held it before.
class KeysManager final : public Behaviour {
public:
    static inline KeysManager* agent = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};
