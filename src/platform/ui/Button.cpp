#include "Button.h"
#include "CanvasGroup.h"
#include "platform/scene/GameObject.h"

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !destroyRequested() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::Click() {
    if (!IsInteractable()) return;
    if (onAnyClick) onAnyClick();
    // By index with a copy of each listener, so a listener that adds listeners does not pull the one
    // running out from under itself; those added run from the next click.
    const size_t count = onClick.size();
    for (size_t i = 0; i < count && i < onClick.size(); ++i) {
        const std::function<void()> listener = onClick[i];
        if (listener) listener();
    }
}
