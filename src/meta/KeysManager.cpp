#include "KeysManager.h"

void KeysManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void KeysManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}
