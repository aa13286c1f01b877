#pragma once
#include "platform/scene/Component.h"
#include <functional>
#include <vector>

// A control that calls its listeners when the player clicks it: the UIEventSystem sends the click when
// a press and its release both land on one of the button's raycast-target graphics (on its object or
// below it) without dragging. The button needs such a graphic to be hit at all.
class Button final : public Component {
public:
    bool interactable = true;
    // Called in order on each click. Listeners may add or remove listeners, and destroy the button.
    std::vector<std::function<void()>> onClick;

    // Called before the listeners of every button's click (the game's click sound). One for all buttons.
    static inline std::function<void()> onAnyClick;

    void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
    // Interactable, enabled, on an active object, and no CanvasGroup above it forbids interaction.
    bool IsInteractable() const;
    // A click as the player makes it: calls the listeners when IsInteractable(), else nothing.
    void Click();
};
