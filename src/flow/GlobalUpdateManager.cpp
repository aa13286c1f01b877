#include "GlobalUpdateManager.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "character/StringMotocycle.h"
#include "track/MagnetPowerup.h"
#include "ui/CameraMovement.h"

void GlobalUpdateManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void GlobalUpdateManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

// A callee destroyed before the manager (an object of the scene taken out early) is skipped; the
// others keep their order.
void GlobalUpdateManager::Update() {
    if (_stringCharacter) _stringCharacter->_Update();
    if (_stringCharacterAI) _stringCharacterAI->_Update();
    if (_magnetPowerup) _magnetPowerup->_Update();
    if (_stringMotocycle) _stringMotocycle->_Update();
}

void GlobalUpdateManager::FixedUpdate() {
    if (_stringCharacter) _stringCharacter->_FixedUpdate();
    if (_cameraMovement) _cameraMovement->_FixedUpdate();
    if (_stringCharacterAI) _stringCharacterAI->_FixedUpdate();
}
