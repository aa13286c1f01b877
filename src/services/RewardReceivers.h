#pragma once

// The rewards of a watched video that belong to screens built elsewhere. The rewarded-video manager
// holds one pointer per receiver (a scene setting); the component that owns the reward implements its
// interface: the skin shop (src/meta), the chest room and the upgrade screen (src/meta), and the
// win screen's character-progress meter (src/ui). A receiver the scene lacks makes its video pay nothing.

class ISkinShopRewards {
public:
    virtual ~ISkinShopRewards() = default;
    virtual void TryToUnlock() = 0;                   // the character offer's skin, owned and selected
    virtual void UnlockCharacterWithID(int id) = 0;  // a skin of the shop grid
};

class IChestRoomRewards {
public:
    virtual ~IChestRoomRewards() = default;
    virtual void AddKey() = 0;  // three more keys in the chest room
};

class IUpgradeRewards {
public:
    virtual ~IUpgradeRewards() = default;
    virtual void ForceUpgradeSpeed() = 0;  // the next speed level, without payment
    virtual void ForceUpgradeScore() = 0;  // the next score level, without payment
};

class ICharacterProgressRewards {
public:
    virtual ~ICharacterProgressRewards() = default;
    virtual void UpdateCharacterProgression(int amount) = 0;  // steps of the new-character meter
};
