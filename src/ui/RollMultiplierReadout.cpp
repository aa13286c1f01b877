/*
 * Follows the final run in LateUpdate and rewrites the score label only when the number of lit
 * tiles changes. The tile object is looked up once and then kept by Ref.
 */
#include "RollMultiplierReadout.h"
#include "character/StringCharacter.h"
#include "flow/FinishScript.h"
#include "flow/LevelManager.h"
#include "platform/scene/World.h"
#include "platform/ui/TextLabel.h"
#include <algorithm>

void RollMultiplierReadout::LateUpdate() {
    const StringCharacter* runner = LevelManager::agent != nullptr ? LevelManager::agent->_character.get() : nullptr;
    TextLabel* label = readout.get();
    if (runner == nullptr || label == nullptr || !runner->isFinalRun) return;
    if (!_searched) {  // once: a finish without tiles (a bonus level's tower) is not searched every frame
        _searched = true;
        _tiles = World::Get().FindObjectOfType<FinishScript>();
    }
    const FinishScript* tiles = _tiles.get();
    if (tiles == nullptr) return;
    // The count is capped at the number of tiles, so lit - 1 is a valid index: three lit tiles
    // give the label of tile 2.
    const int lit = std::min(tiles->currentBonusIndex, static_cast<int>(tiles->chuncks.size()));
    if (lit <= 0 || lit == _shown) return;
    _shown = lit;
    label->text = FinishScript::TileLabel(lit - 1);
}
