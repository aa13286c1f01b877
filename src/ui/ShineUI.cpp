#include "ShineUI.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"

void ShineUI::Start() {
    Tweens::Value(0.0f, 1.0f, animationSpeed, [self = Ref<ShineUI>(this)](float v) {
        if (self) self->shineLocation = Mathf::Clamp01(v);
    })
        .SetLoops(-1, LoopType::Restart)
        .SetLink(handle());
}
