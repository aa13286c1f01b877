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

void GlobalUpdateManager::Update() {
    _stringCharacter->_Update();
    _stringCharacterAI->_Update();
    _magnetPowerup->_Update();
    if (_stringMotocycle != nullptr) _stringMotocycle->_Update();  // group A has no motorcycle
}

void GlobalUpdateManager::FixedUpdate() {
    _stringCharacter->_FixedUpdate();
    _cameraMovement->_FixedUpdate();
    _stringCharacterAI->_FixedUpdate();
}
