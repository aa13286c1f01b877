#pragma once
#include "Canvas.h"
#include "CanvasGroup.h"
#include "RectTransform.h"
#include "platform/scene/GameObject.h"

// One object of a canvas as the walk meets it.
struct UINode {
    GameObject* object = nullptr;
    ScreenPlacement placement;
    float alpha = 1.0f;           // the enabled CanvasGroups' alphas from the canvas down, this object's included
    bool interactable = true;     // no enabled CanvasGroup on the way forbids interaction
    bool blocksRaycasts = true;   // no enabled CanvasGroup on the way lets the pointer through
    float canvasScale = 1.0f;     // the canvas's scale factor (placement.scale without the local scales)
};

// The one order in which a canvas's objects are drawn and hit: depth first, each object before its
// children, siblings in order, so each visit lies on top of the ones before it. Inactive objects are
// skipped with their children; a child carrying a Canvas of its own is skipped too (it is a canvas of
// its own in Canvas::InDrawOrder). Allocates nothing.
class UIHierarchy {
public:
    template <class Visit>
    static void Walk(const Canvas& canvas, Vector2 screenSize, Visit&& visit) {
        const GameObject& root = canvas.gameObject();
        if (!root.activeInHierarchy()) return;
        UINode node;
        node.object = const_cast<GameObject*>(&root);
        node.placement = canvas.RootPlacement(screenSize);
        node.canvasScale = node.placement.scale.x;
        ApplyGroup(root, node);
        visit(static_cast<const UINode&>(node));
        WalkChildren(root, node, visit);
    }

private:
    static void ApplyGroup(const GameObject& object, UINode& node) {
        const CanvasGroup* g = object.GetComponent<CanvasGroup>();
        if (g == nullptr || !g->enabled()) return;
        node.alpha *= g->alpha < 0.0f ? 0.0f : (g->alpha > 1.0f ? 1.0f : g->alpha);
        node.interactable = node.interactable && g->interactable;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }

    template <class Visit>
    static void WalkChildren(const GameObject& parent, const UINode& parentNode, Visit& visit) {
        for (const Transform* t : parent.transform().children()) {
            const GameObject& child = t->gameObject();
            if (!child.activeSelf() || child.destroyRequested()) continue;
            if (child.GetComponent<Canvas>() != nullptr) continue;
            UINode node = parentNode;
            node.object = const_cast<GameObject*>(&child);
            if (const RectTransform* rt = child.GetComponent<RectTransform>()) node.placement = rt->PlaceIn(parentNode.placement);
            ApplyGroup(child, node);
            visit(static_cast<const UINode&>(node));
            WalkChildren(child, node, visit);
        }
    }
};
