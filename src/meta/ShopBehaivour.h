#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "services/RewardReceivers.h"
#include <vector>

class Canvas;
class CostumizsationsShop;
class GlobalUpdateManager;

// Frames the customization shop (the CostumizsationsShop on the same object): moves the player's runner
// into the shop area, freezes the update dispatcher while the shop shows, and puts everything back when
// it closes. It also runs the character offer: a skin offered on its own screen, with the runner wearing
// it, that a rewarded video unlocks.
class ShopBehaivour final : public Behaviour, public ISkinShopRewards {
public:
    // Where the runner stands in the shop and on the offer screen, facing the shop camera.
    static constexpr Vector3 kShopPosition{0.0f, 90.12762f, -113.5f};
    static constexpr Vector3 kShopEuler{0.0f, 180.0f, 0.0f};
    static constexpr float kRestartDelay = 1.0f;  // seconds after an accepted offer

    // Scene settings.
    Transform* playerTransform = nullptr;
    GlobalUpdateManager* _globalUpdateManager = nullptr;
    GameObject* shopEnviroment = nullptr;
    GameObject* offerEnviroment = nullptr;
    Canvas* myCanvas = nullptr;
    std::vector<int> toUnlockItems;  // skin ids the character offer goes through, in order
    int toBuyItem = 0;               // the skin on offer
    GameObject* noThanks = nullptr;  // the offer's decline button

    void OpenShop();
    void CloseShop();
    // Offers the next skin: each of toUnlockItems once in order (marking it discovered), then the ones
    // still not owned, from the saved "CHARATERS_OFFERS_STEPS" on.
    void DisplayCharacterOffer();
    // The offer's video was watched: the skin is owned and worn, and the level restarts a second later.
    void TryToUnlock() override;
    // A skin unlocked from the shop by a video: owned, worn and selected two frame ends later.
    void UnlockCharacterWithID(int id) override;

    // The offer's choice on its own, without the screen, writing the keys as an offer does: the first of
    // `items` not yet discovered (marked discovered, and the store saved when saveOnDiscover), else the
    // first not owned from the step counter on, the counter moving past it; skin 0 when all are owned.
    static int ChooseOffer(const std::vector<int>& items, bool saveOnDiscover);

private:
    CostumizsationsShop* Shop();
    void PlaceRunnerInShop();
    void SetMenuShown(bool on);
    Routine UnlockAfterFrames(int id);
};
