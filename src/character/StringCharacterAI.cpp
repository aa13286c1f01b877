#include "StringCharacterAI.h"
#include "flow/GameManager.h"
#include <algorithm>

void StringCharacterAI::_Update() {
    if (!gameObject().activeInHierarchy() || !isPlaying) return;
    ++frameSteps;
}

void StringCharacterAI::_FixedUpdate() {
    if (!gameObject().activeInHierarchy()) return;
    if (GameManager::agent != nullptr && GameManager::agent->isGameOver) return;
}

void StringCharacterAI::DecressScale() { scaleTarget = std::max(scaleTarget - kTearGrowthLoss, 0.0f); }
