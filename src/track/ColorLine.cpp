/*
 * Colours the line's children at random, then sets them moving if asked. A gem line skips the
 * colouring, so its yarnCount keeps its old value, but it can still move.
 */
#include "ColorLine.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "HazardTweens.h"

void ColorLine::Start() {
    RandomizeColors();
    if (shouldMove) StartMoving();
}

void ColorLine::RandomizeColors() {
    if (isDiamonds) return;
    const Transform& line = transform();
    yarnCount = line.childCount();
    for (Transform* child : line.children()) {
        // 2 × r rounded, halves to even: 1 for r in (0.25, 0.75), 0 and 2 a quarter each.
        const size_t index = static_cast<size_t>(Mathf::RoundToInt(2.0f * Random::Range(0.0f, 1.0f)));
        MeshRenderer* renderer = child->gameObject().GetComponentInChildren<MeshRenderer>();
        if (renderer == nullptr || index >= materials.size()) continue;
        renderer->SetSharedMaterial(materials[index]);
    }
}

void ColorLine::StartMoving() {
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size() && i < movementPositions.size(); ++i) {
        // Children beyond the end of movementPositions stay still. With a delay of 0.2 the third
        // child sets off after 0.4 s, so the motion runs along the line like a wave.
        HazardTweens::Move(*children[i], movementPositions[i], movementTime)
            .SetLoops(-1, LoopType::Yoyo)
            .SetDelay(delay * static_cast<float>(i));
    }
}
