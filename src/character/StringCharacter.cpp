#include "StringCharacter.h"
#include "flow/GameManager.h"
#include "ui/UIManager.h"

void StringCharacter::StartPlaying() {
    if (isPlaying) return;
    isPlaying = true;
    if (UIManager::agent != nullptr) UIManager::agent->SetScreen(ScreenType::Gameplay);
    if (GameManager::agent != nullptr) GameManager::agent->ReportGameStarted();
}

void StringCharacter::_Update() {
    if (!isPlaying) return;
}

void StringCharacter::_FixedUpdate() {
    if (!isPlaying) return;
}

void StringCharacter::StartWithMoto() {}
