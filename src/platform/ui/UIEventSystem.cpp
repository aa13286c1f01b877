/*
 * Finds the top-most graphic under the pointer, resolves it to a button, and turns a press and
 * release on that button into a click. Update keeps the armed button, press position and drag flag
 * between frames, while the frame of the last taken press is shared statically.
 */
#include "UIEventSystem.h"
#include "Button.h"
#include "Canvas.h"
#include "Graphic.h"
#include "UIHierarchy.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

Graphic* UIEventSystem::RaycastGraphic(Vector2 screenPoint, Vector2 screenSize) {
    const std::vector<Canvas*>& canvases = Canvas::InDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* hit = nullptr;
        // The walk goes from bottom to top and does not stop early, so each later match replaces
        // the one before and the last is the top-most.
        UIHierarchy::Walk(**it, screenSize, [&](const UINode& node) {
            if (!node.blocksRaycasts || !node.placement.rect.Contains(screenPoint)) return;
            // Each object draws its graphics in component order, so the last one is on top.
            for (const auto& c : node.object->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g != nullptr && g->raycastTarget && g->enabled() && !g->destroyRequested()) hit = g;
            }
        });
        if (hit != nullptr) return hit;
    }
    return nullptr;
}

Button* UIEventSystem::RaycastButton(Vector2 screenPoint, Vector2 screenSize) {
    Graphic* hit = RaycastGraphic(screenPoint, screenSize);
    if (hit == nullptr) return nullptr;
    Button* button = hit->GetComponentInParent<Button>();
    return button != nullptr && button->IsInteractable() ? button : nullptr;
}

Button* UIEventSystem::RaycastButton(Vector2 screenPoint) { return RaycastButton(screenPoint, Input::screenSize()); }

bool UIEventSystem::ButtonTookThisFramesPress() { return _buttonPressFrame == Time::frameCount(); }

void UIEventSystem::Update() {
    const Vector2 pointer(Input::mousePosition().x, Input::mousePosition().y);
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still clicks.
    if (Input::GetMouseButtonDown(0)) {
        _pressed = RaycastButton(pointer);
        if (_pressed) _buttonPressFrame = Time::frameCount();
        _pressPosition = pointer;
        _dragged = false;
    }
    if (_pressed && glm::distance(static_cast<glm::vec2>(pointer), static_cast<glm::vec2>(_pressPosition)) > dragThreshold) {
        // Stays set until the next press, so returning to the starting point does not revive the
        // click.
        _dragged = true;
    }
    if (!Input::GetMouseButtonUp(0)) return;
    Button* armed = _pressed.get();
    // Disarmed before Click runs, so the button's handler finds no press pending.
    _pressed = nullptr;
    if (armed == nullptr || _dragged) return;
    // Cast again at release: a button covered or made non-interactable since the press is not
    // clicked.
    if (RaycastButton(pointer) == armed) armed->Click();
}
