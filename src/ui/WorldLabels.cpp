/*
 * Follow pairs a pooled label with a world target, and LateUpdate then shows and places each pair.
 * Entries are not removed: once its target is gone, a label stays listed but hidden.
 */
#include "WorldLabels.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

void WorldLabels::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
    _entries.reserve(pool.size());
}

void WorldLabels::OnDestroy() {
    // A replaced instance can be destroyed after its successor has registered, so only the current
    // holder clears the pointer.
    if (agent == this) agent = nullptr;
}

void WorldLabels::Follow(GameObject& target, const Vector3& offset, const std::string& text) {
    if (pool.empty()) return;
    TextLabel* label = pool.back();
    pool.pop_back();
    if (label == nullptr) return;
    label->text = text;
    _entries.push_back({Ref<GameObject>(&target), offset, label});
}

void WorldLabels::LateUpdate() {
    const Camera* cam = camera != nullptr ? camera : Camera::top();
    for (const Entry& e : _entries) {
        GameObject& go = e.label->gameObject();
        bool shown = cam != nullptr && e.target && e.target->activeInHierarchy();
        Vector3 screen;
        if (shown) {
            screen = cam->WorldToScreenPoint(e.target->transform().position() + e.offset);
            // Depth zero or less is behind the camera; exactly maxDistance is already hidden.
            shown = screen.z > 0.0f && screen.z < maxDistance;
        }
        if (go.activeSelf() != shown) go.SetActive(shown);
        if (!shown) continue;
        if (auto* rect = go.GetComponent<RectTransform>()) rect->SetPosition({screen.x, screen.y});
    }
}
