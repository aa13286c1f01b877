#include "StartControl.h"
#include "UIManager.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "platform/input/Input.h"
#include "platform/ui/UIEventSystem.h"

void StartControl::Update() {
    if (character == nullptr || character->isPlaying || UIManager::agent == nullptr) return;
    if (UIManager::agent->currentScreen != ScreenType::MainMenu) return;
    if (Input::touchCount() == 0 || Input::GetTouch(0).phase != TouchPhase::Began) return;
    if (UIEventSystem::IsOverButton(Input::GetTouch(0).position)) return;  // the menu's buttons take their own taps
    character->StartPlaying();
    if (opponent) opponent->StartPlaying();
}
