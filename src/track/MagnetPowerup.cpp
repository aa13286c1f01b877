/*
 * Collects objects as they enter the trigger and draws them towards one point frame by frame.
 * OnTriggerEnter fills the list, and _Update moves its entries and drops those that were destroyed
 * or deactivated.
 */
#include "MagnetPowerup.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

void MagnetPowerup::Awake() { attractedObjects.reserve(kReserved); }

void MagnetPowerup::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    GameObject& go = other->gameObject();
    if (go.layer != kYarnLayer && !go.CompareTag("Gem") && !go.CompareTag("Super Rope")) return;
    // An object already held is not added again, or it would be pulled twice a frame.
    for (const Ref<GameObject>& held : attractedObjects) {
        if (held.get() == &go) return;
    }
    attractedObjects.emplace_back(&go);
    go.transform().SetParent(nullptr, true);  // stays where it is, in world space
}

void MagnetPowerup::_Update() {
    if (attractedObjects.size() < 2) return;
    const GameObject* to = attractionPoint.get();
    // At 0.02 s a frame k is 0.26; from 1/13 s upwards it is 1 and the object lands on the point
    // without overshooting.
    const float k = Mathf::Clamp01(kPull * Time::deltaTime());
    for (size_t i = 0; i < attractedObjects.size();) {
        GameObject* go = attractedObjects[i].get();
        if (go == nullptr || !go->activeInHierarchy()) {
            // The next entry slides into slot i, so i must not advance here.
            attractedObjects.erase(attractedObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Transform& t = go->transform();
        if (to != nullptr) t.SetPosition(Vector3::Lerp(t.position(), to->transform().position(), k));
        ++i;
    }
}
