#include "PlayerSkinShop.h"
#include "platform/anim/Animator.h"

void PlayerSkinShop::Start() {
    if (_animator == nullptr) return;
    static constexpr const char* kTriggers[] = {"Show3", "Stay", "Show2", "Show1"};
    if (type >= 1 && type <= 4) _animator->SetTrigger(kTriggers[type - 1]);
}
