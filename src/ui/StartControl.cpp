#include "StartControl.h"
#include "UIManager.h"
#include "character/StringCharacter.h"
#include "platform/input/Input.h"

void StartControl::Update() {
    if (character == nullptr || character->isPlaying || UIManager::agent == nullptr) return;
    if (UIManager::agent->currentScreen != ScreenType::MainMenu) return;
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) character->StartPlaying();
}
