/*
 * Prepares the finish items once in Start and reveals them later through ActivateContent. Items
 * after the coloured ones are scattered too but keep whatever active state the scene gave them.
 */
#include "FinishLineRun.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"
#include <algorithm>

void FinishLineRun::Start() {
    for (const Ref<GameObject>& item : content) {
        if (!item) continue;
        Transform& t = item->transform();
        const Vector3 p = t.localPosition();
        t.SetLocalPosition(Vector3(p.x, p.y, Random::Range(-kScatter, kScatter)));
    }
    // Guards against a shorter list. The gradient still divides by seven, so item 3 takes the
    // colour at 3/7 whatever the list's length.
    const int coloured = std::min(kColouredItems, static_cast<int>(content.size()));
    for (int k = 0; k < coloured; ++k) {
        GameObject* item = content[static_cast<size_t>(k)].get();
        if (item == nullptr) continue;
        const Transform* surface = item->transform().childCount() > 0 ? item->transform().GetChild(0) : nullptr;
        Renderer* renderer = surface != nullptr ? surface->gameObject().GetComponent<Renderer>() : nullptr;
        if (Material* m = renderer != nullptr ? renderer->material() : nullptr) {
            m->SetColor(myGradient.Evaluate(static_cast<float>(k) / static_cast<float>(kColouredItems)));
        }
        // Reached even when the item has no surface or renderer to colour.
        item->SetActive(false);
    }
}

void FinishLineRun::ActivateContent() {
    for (const Ref<GameObject>& item : content) {
        if (item) item->SetActive(true);
    }
}
