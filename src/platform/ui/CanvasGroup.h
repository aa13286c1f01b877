#pragma once
#include "platform/scene/Component.h"

class GameObject;

// Fades and locks a whole branch of the UI: its alpha multiplies every graphic below it (groups nest by
// multiplying), `interactable` false makes every button below it ignore clicks, and `blocksRaycasts`
// false lets the pointer through every graphic below it. A disabled group has no effect.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;  // 0–1
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the enabled groups' alphas on `object` and above it, up to its canvas.
    static float AlphaOf(const GameObject& object);
    // False when an enabled group on `object` or above it, up to its canvas, is not interactable.
    static bool AllowsInteraction(const GameObject& object);
};
