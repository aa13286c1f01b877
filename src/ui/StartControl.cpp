#include "StartControl.h"
#include "UIManager.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UIEventSystem.h"

void StartControl::Update() {
    if (character == nullptr || character->isPlaying || UIManager::agent == nullptr) return;
    if (UIManager::agent->currentScreen != ScreenType::MainMenu) return;
    // Not before the runners stand on their spawn points.
    if (LevelManager::agent != nullptr && LevelManager::agent->placingPlayers) return;
    if (Input::touchCount() == 0 || Input::GetTouch(0).phase != TouchPhase::Began) return;
    // Buttons take their own taps: one under the finger now, or one that took this press earlier in the
    // frame (the race board's BACK, whose click has already brought the main menu back).
    if (UIEventSystem::IsOverButton(Input::GetTouch(0).position) || UIEventSystem::ButtonTookThisFramesPress()) return;
    character->StartPlaying();
    if (opponent) opponent->StartPlaying();
}
