#pragma once
#include <string>
#include <vector>

// The chest room's scene values, from assets/config/chest.json (each value has its reason there). The
// defaults are the file's, so ChestRewards{} is a complete room.
struct ChestRewards {
    // A skin the room can give as its best reward, with the icon its preview shows.
    struct Skin {
        int id = 0;
        std::string icon;
    };

    int keyCount = 3;                                           // keys the room starts with
    std::vector<int> gems{40, 50, 60, 75, 90, 100, 125, 150};   // the eight gem boxes
    std::vector<int> bestRewardSkins{1, 2, 3, 4, 5, 6, 7, 8};   // candidates, in order of preference
    int allSkinsOwnedGems = 300;  // the best-reward box pays this when every candidate is owned

    static constexpr int kGemBoxes = 8;

    // The skins the best reward is chosen from, in order of preference: the one place that names them.
    // Today the list of chest.json; the customization catalogue can take its place here.
    std::vector<Skin> CandidateSkins() const;
};
