#include "LevelManager.h"

void LevelManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void LevelManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void LevelManager::EnableFinishObjects() {
    if (finish != nullptr) finish->SetActive(true);
}
