#pragma once
#include <string>
#include <vector>

// The chest room's scene values, from assets/config/chest.json (each value has its reason there). The
// defaults are the file's, so ChestRewards{} is a complete room.
struct ChestRewards {
    int keyCount = 3;                                           // keys the room starts with
    std::vector<int> gems{40, 50, 60, 75, 90, 100, 125, 150};   // the eight gem boxes
    std::vector<int> bestRewardSkins{1, 2, 3, 4, 5, 6, 7, 8};   // candidates, in order of preference
    int allSkinsOwnedGems = 300;  // the best-reward box pays this when every candidate is owned

    static constexpr int kGemBoxes = 8;
};
