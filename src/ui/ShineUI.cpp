/*
 * Runs one endless tween that drives the shine effect's location.
 */
#include "ShineUI.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIShineEffect.h"

void ShineUI::Start() {
    if (_shineEffect == nullptr) _shineEffect = gameObject().GetComponent<UIShineEffect>();
    // The callback outlives Start, so it holds Refs and tests the component and the effect
    // separately before writing to them.
    Tweens::Value(0.0f, 1.0f, animationSpeed, [self = Ref<ShineUI>(this), effect = Ref<UIShineEffect>(_shineEffect)](float v) {
        if (!self) return;
        self->shineLocation = Mathf::Clamp01(v);
        if (effect) effect->location = self->shineLocation;
    })
        .SetLoops(-1, LoopType::Restart)
        .SetLink(handle());
}
