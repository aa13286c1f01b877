/*
 * Newest table wins: Awake replaces the previous agent, and OnDestroy clears only its own
 * registration.
 */
#include "ColorManager.h"

void ColorManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void ColorManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}
