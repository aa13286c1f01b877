#pragma once
#include "platform/scene/Behaviour.h"

class Animator;

// A display model in the shop that plays one of four poses when it first becomes active.
class PlayerSkinShop final : public Behaviour {
public:
    int type = 1;                  // 1 "Show3", 2 "Stay", 3 "Show2", 4 "Show1"; anything else plays nothing
    Animator* _animator = nullptr;

protected:
    void Start() override;
};
