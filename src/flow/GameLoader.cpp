/*
 * Loads its scene additively, so the scenes already open stay loaded.
 */
#include "GameLoader.h"
#include "platform/scene/SceneManager.h"

void GameLoader::Start() { SceneManager::LoadSceneAsync(defaultSceneID, LoadSceneMode::Additive); }
