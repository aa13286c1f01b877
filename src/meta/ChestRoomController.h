#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"
#include "services/RewardReceivers.h"
#include <string>
#include <vector>

class Image;
class Lootbox;
class ParticleEmitter;
class TextLabel;

// The chest room, opened after a win with three keys: nine closed boxes over which the nine rewards
// (eight of gems, one the best reward: the first candidate skin the player does not own) are shuffled
// when the room is set up, the first time its screen shows. Each key opens one box of the player's
// choice; a rewarded video gives three more keys; once all nine boxes are open the room closes by
// itself 2 s later. Keys, opened boxes and the shuffle live only as long as the scene.
class ChestRoomController final : public Behaviour, public IChestRoomRewards {
public:
    enum class RewardEnum { None = 0, Money = 1, BestReward = 2 };

    // One reward of the room.
    class MultiDimensionalRewards {
    public:
        RewardEnum rewardType = RewardEnum::None;
        std::string icon;         // UI sprite shown in the opened box
        std::string confetiIcon;  // picture of the confetti burst
        int rewardAmount = 0;     // gems for Money; the skin id for BestReward
        int lootboxId = 0;        // the box that holds this reward after the shuffle
        // Set on the entry at an opened box's index (the box, not the reward it held).
        bool opened = false;
    };

    struct BestReward {
        int id = 0;  // a skin id
        std::string icon;
    };

    // The first room created stays published; later ones leave it.
    static ChestRoomController* ins() { return _ins; }

    // Scene settings.
    std::vector<MultiDimensionalRewards> LootboxRewards;  // nine; entry 8 is the best-reward slot
    Template lootboxTemplate;                             // one box per reward
    // One container per box: the box becomes its first child; the container's parent's second child is
    // the "opened" effect.
    std::vector<Transform*> lootboxContainers;
    int keyCount = 3;
    GameObject* keyObject = nullptr;  // the key picture; its animator has the bool "KeyUsed"
    GameObject* noMoreKeyLabel = nullptr;
    TextLabel* keyCountText = nullptr;
    ParticleEmitter* confetiEffect = nullptr;
    std::vector<BestReward> BestRewards;  // candidate skins, in order of preference
    Image* bestRewardIcon = nullptr;      // preview of the best reward; its parent hides when there is none
    // Gems in the best-reward slot when every candidate skin is already owned.
    int allSkinsOwnedGems = 300;

    std::vector<int> selectedRewardIds;  // indexes of the rewards opened so far
    std::vector<int> LootboxIndex;       // the shuffled box order
    int openedLootboxCount = 0;

    static constexpr int kBestRewardSlot = 8;
    static constexpr float kCloseDelay = 2.0f;      // seconds of game time after the last box opens
    static constexpr float kKeyUsedSeconds = 1.0f;  // the key picture's "used" look
    static constexpr float kClaimPause = 0.5f;

    // Opens box `index` with one key: pays or grants its reward and shows it. Does nothing without keys,
    // for an opened box, or for an index that is no box.
    void LootboxSelected(int index);
    // Three more keys (the rewarded video for more keys).
    void AddKey() override;
    // Picks the best reward: the first candidate whose "SKIN_{0}" is 0.
    void GetBestReward();
    // Confetti, then after a short pause a fresh room: new closed boxes and a new shuffle.
    void ClaimRewards();
    void CallRewardedAd();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateBoxes();
    void Shuffle();
    void ShowKeys();
    Lootbox* BoxAt(int index) const;
    GameObject* OpenedEffectAt(int index) const;
    int RewardInBox(int index) const;  // index into LootboxRewards, or −1

    static inline ChestRoomController* _ins = nullptr;
};
