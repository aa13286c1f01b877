/*
 * Lights a row of tiles in order as the runner moves towards +z. Start paints and labels the tiles
 * and sets the first threshold; Update compares the runner's z with that threshold and advances
 * the tile index, the multiplier and the threshold together.
 */
#include "FinishScript.h"
#include "LevelManager.h"
#include "character/StringCharacter.h"
#include "platform/math/Format.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"

namespace {
// Colours a tile's surface (its first child) through that renderer's own material.
void PaintSurface(const GameObject* tile, const Color& c) {
    if (tile == nullptr || tile->transform().childCount() == 0) return;
    Renderer* renderer = tile->transform().GetChild(0)->gameObject().GetComponent<Renderer>();
    if (Material* m = renderer != nullptr ? renderer->material() : nullptr) m->SetColor(c);
}
}  // namespace

std::string FinishScript::TileLabel(int index) {
    // Tile 1 gives 1.345 and shows x1.3; tile 29 gives 11.0.
    return Format::Number(1.0 + static_cast<double>(index) * static_cast<double>(kTileStep), "x0.0");
}

void FinishScript::Start() {
    // A player set in the scene takes precedence over the level manager's runner.
    if (!player && LevelManager::agent != nullptr && LevelManager::agent->_character != nullptr) {
        player = &LevelManager::agent->_character->gameObject();
    }
    const float n = static_cast<float>(chuncks.size());
    for (size_t i = 0; i < chuncks.size(); ++i) {
        GameObject* tile = chuncks[i].get();
        if (tile == nullptr) continue;
        // Unlit tiles show the brightness of their lit colour (Rec. 601 luma).
        const Color c = enabledGradient.Evaluate(static_cast<float>(i) / n);
        const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        PaintSurface(tile, Color(g, g, g, 1.0f));
        if (auto* label = tile->GetComponentInChildren<WorldText>(true)) label->text = TileLabel(static_cast<int>(i));
    }
    if (!chuncks.empty() && chuncks[0]) currentPlayerTarget = chuncks[0]->transform().position().z - kLightAhead;
}

void FinishScript::Update() {
    if (!player || chuncks.empty()) return;
    const float z = player->transform().position().z;
    const GameObject* last = chuncks.back().get();
    // Tested before the early return below, because by this point all tiles are normally lit and
    // that return is taken.
    if (last != nullptr && z > last->transform().position().z + kLightAhead) currentMulti = kPastMulti;
    const int n = static_cast<int>(chuncks.size());
    // One tile per frame at most; a runner who crosses several at once lights them over the
    // following frames.
    if (currentBonusIndex >= n || z <= currentPlayerTarget) return;
    PaintSurface(chuncks[static_cast<size_t>(currentBonusIndex)].get(),
                 enabledGradient.Evaluate(static_cast<float>(currentBonusIndex) / static_cast<float>(n)));
    ++currentBonusIndex;
    // Runs one step ahead of the tile just lit, which multiplier() takes off again: after tile 0
    // this is 1.345 and multiplier() gives 1.0.
    currentMulti += kTileStep;
    if (currentBonusIndex < n) {
        // An empty slot keeps the old threshold, already passed, so the next frame steps over it
        // while the runner stays beyond it.
        if (const GameObject* next = chuncks[static_cast<size_t>(currentBonusIndex)].get()) {
            currentPlayerTarget = next->transform().position().z - kLightAhead;
        }
    }
}
