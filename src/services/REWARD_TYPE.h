#pragma once
#include <string>

// Purposes of a rewarded video; each asks the ad facade for its own placement.
enum class REWARD_TYPE {
    End_Level_Winnings = 0,
    Skip_Level = 1,
    Skin_Progression = 2,
    Unlock_Skin = 3,
    Shop_Skin = 4,
    Shop_Money = 5,
    Upgrade_Speed = 6,
    Upgrade_Stars = 7,
    More_Keys = 8,
    Unlock_Hat = 9,
    StartWithMoto = 10,
    DefaultRewardedVideo = 11,
    none = 12,
};

// The placement for a reward type; anything outside Skip_Level…StartWithMoto asks for "level_win_mfzs".
inline std::string RewardPlacement(REWARD_TYPE type) {
    switch (type) {
        case REWARD_TYPE::Skip_Level: return "pass_mfzs";
        case REWARD_TYPE::Skin_Progression: return "add_energy_mfzs";
        case REWARD_TYPE::Unlock_Skin: return "mission_mfzs";
        case REWARD_TYPE::Shop_Skin: return "skin_mfzs";
        case REWARD_TYPE::Shop_Money: return "level_up_mfzs";
        case REWARD_TYPE::Upgrade_Speed: return "fast_mfzs";
        case REWARD_TYPE::Upgrade_Stars: return "gift_mfzs";
        case REWARD_TYPE::More_Keys: return "box_mfzs";
        case REWARD_TYPE::Unlock_Hat: return "mission_mfzs";
        case REWARD_TYPE::StartWithMoto: return "buff_mfzs";
        default: return "level_win_mfzs";
    }
}
