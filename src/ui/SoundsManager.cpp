#include "SoundsManager.h"
#include "services/_Settings.h"

void SoundsManager::Awake() { Instance = this; }

void SoundsManager::Start() { EnableBgm(_Settings::canSing); }

void SoundsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
