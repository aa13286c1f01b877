/*
 * Works out a UI object's effective alpha and whether it may be clicked by walking from the object
 * up through its parents. Both walks read the groups afresh on each call and stop at the first
 * canvas.
 */
#include "CanvasGroup.h"
#include "Canvas.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Clamping comes before multiplying, so a group set to 2 cannot cancel the fade of another
        // at 0.5.
        if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) a *= Mathf::Clamp01(g->alpha);
        // Tested after the group, so a group on the canvas object itself still counts.
        if (go.GetComponent<Canvas>() != nullptr) break;
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // One locked group decides; an interactable group nearer the object cannot unlock it.
        if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g != nullptr && g->enabled() && !g->interactable) return false;
        if (go.GetComponent<Canvas>() != nullptr) break;
    }
    return true;
}
