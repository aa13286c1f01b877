/*
 * Turns a list of colours into a gradient and paints the body's string parts from it. The public
 * setters change characterColors and then go through UpdateGradient, which rebuilds characterColor
 * and calls Repaint. Pickups are ignored for the opponent, whose single colour is put in the list
 * at Start before the first paint.
 */
#include "Colorizer.h"
#include "StringPart.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/ui/Image.h"
#include <algorithm>

void Colorizer::Start() {
    if (isAI) PickOpponentColor();
    UpdateGradient(false);
}

void Colorizer::PickOpponentColor() {
    if (aiColors.empty()) return;
    const Color picked = aiColors[static_cast<size_t>(Random::Range(0, static_cast<int>(aiColors.size())))];
    // Overwrites the entries already there without adding any, so the list must have its full
    // length beforehand.
    std::fill(characterColors.begin(), characterColors.end(), picked);
    if (myIcon) myIcon->SetActive(true);
    if (playerIcon) playerIcon->SetActive(true);
    myIconColor = picked * 1.25f;
    if (myIcon) {
        if (auto* icon = myIcon->GetComponent<Image>()) icon->color = myIconColor;
    }
}

void Colorizer::SetGradient(const std::vector<Color>& colors) {
    const size_t count = std::min<size_t>(colors.size(), 8);
    // The list only grows here: with fewer than 8 colours given, the entries after them keep their
    // old colour.
    if (characterColors.size() < count) characterColors.resize(count);
    std::copy_n(colors.begin(), count, characterColors.begin());
    UpdateGradient(false);
}

void Colorizer::InsertColor(const Color& color) {
    if (isAI) return;
    characterColors.insert(characterColors.begin(), color);
    UpdateGradient(false);
}

void Colorizer::ReplaceColor(const Color& color, float at) {
    if (isAI) return;
    // With 8 octaves and at = 0.5 this is 3.5, which rounds to 4, so entries 0 to 4 change.
    const int k = Mathf::RoundToInt((1.0f - at) * static_cast<float>(octavesCount - 1));
    const int last = std::min(k, static_cast<int>(characterColors.size()) - 1);
    for (int i = 0; i <= last; ++i) characterColors[static_cast<size_t>(i)] = color;
    UpdateGradient(false);
}

void Colorizer::UpdateGradient(bool forceRebuild) {
    const int keys = std::min({octavesCount, Gradient::kMaxKeys, static_cast<int>(characterColors.size())});
    // With too few colours the previous gradient and paint stay. At least two keys also keeps the
    // division by keys - 1 below from being by zero.
    if (keys < 2 || keys < octavesCount) return;  // the scene gives octavesCount (2 to 8) colours
    std::array<GradientColorKey, Gradient::kMaxKeys> colorKeys;
    for (int i = 0; i < keys; ++i) {
        // Keys are spread evenly: with 8 of them, entry 0 sits at time 0, entry 1 at 1/7 and entry
        // 7 at 1.
        colorKeys[static_cast<size_t>(i)] = {characterColors[static_cast<size_t>(i)],
                                             static_cast<float>(i) / static_cast<float>(keys - 1)};
    }
    const GradientAlphaKey alpha{1.0f, 1.0f};
    characterColor.SetKeys(colorKeys.data(), keys, &alpha, 1);
    Repaint();
    if (!forceRebuild) return;
    for (const Ref<StringPart>& part : _stringParts) {
        if (part) part->DelayedRebuild(1);
    }
}

void Colorizer::Repaint() {
    const size_t parts = std::min(_stringParts.size(), kPartStretches.size());
    for (size_t i = 0; i < parts; ++i) {
        if (StringPart* part = _stringParts[i].get()) {
            part->SetPointsColor(characterColor, kPartStretches[i].from, kPartStretches[i].to);
        }
    }
}
