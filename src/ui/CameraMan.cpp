/*
 * Switches camera objects by index, ignoring a type outside the array.
 */
#include "CameraMan.h"

void CameraMan::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void CameraMan::OnDestroy() {
    // A replaced instance must not clear the pointer to its successor.
    if (agent == this) agent = nullptr;
}

void CameraMan::SetCamera(ActionCameraType type, bool active) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kActionCameraCount) return;
    if (GameObject* camera = cameras[static_cast<size_t>(index)].get()) camera->SetActive(active);
}
