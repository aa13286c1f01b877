/*
 * Without an animator both methods do nothing or give zero; otherwise a delayed call tied to this
 * object's handle switches the animator back on.
 */
#include "AnimationDelay.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Tweens.h"

void AnimationDelay::Start() {
    auto* animator = GetComponent<Animator>();
    if (animator == nullptr) return;
    animator->SetEnabled(false);
    Tweens::DelayedCall(delay, [a = Ref<Animator>(animator)] {
        if (a) a->SetEnabled(true);
    }).SetLink(handle());
}

float AnimationDelay::ClipLenght() const {
    const auto* animator = GetComponent<Animator>();
    return animator != nullptr ? animator->firstClipLength() : 0.0f;
}
