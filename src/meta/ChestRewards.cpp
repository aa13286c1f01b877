#include "ChestRewards.h"

namespace {
ChestRewards& InstalledRewards() {
    static ChestRewards rewards;
    return rewards;
}
}  // namespace

std::vector<ChestRewards::Skin> ChestRewards::CandidateSkins() const {
    std::vector<Skin> skins;
    skins.reserve(bestRewardSkins.size());
    for (const int id : bestRewardSkins) skins.push_back({id, "badge"});
    return skins;
}

const ChestRewards& ChestRewards::Installed() { return InstalledRewards(); }

void ChestRewards::Install(ChestRewards rewards) { InstalledRewards() = std::move(rewards); }
