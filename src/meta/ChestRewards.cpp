/*
 * Pairs each candidate skin id, in order, with the same fixed string.
 */
#include "ChestRewards.h"

std::vector<ChestRewards::Skin> ChestRewards::CandidateSkins() const {
    std::vector<Skin> skins;
    skins.reserve(bestRewardSkins.size());
    for (const int id : bestRewardSkins) skins.push_back({id, "badge"});
    return skins;
}
