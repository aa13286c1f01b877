#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class StringPart;

// What a string body's listeners need of the runner that wears the body (the player's runner or the
// race opponent): the growth a tear costs, the ride a bike's late tear ends, the shield and fever that
// turn hazards away. The body knows its owner only through this, so src/body does not depend on the
// runners.
class BodyOwner : public Behaviour {
public:
    // A group of a body's string parts (a runner's groups, the motorcycle's, its listener's).
    struct PartsGroup {
        std::vector<Ref<StringPart>> groupParts;
    };

    // Fever, shared by every body: hazards are knocked away instead of cutting.
    static inline bool isFever = false;
    // The shield: hazards do not cut this owner's body. Only the player's runner has one.
    bool isInvincible = false;

    static constexpr float kTearGrowthLoss = 0.2f;  // growth a torn part costs its owner

    // A part torn: the growth target drops by kTearGrowthLoss, never below 0.
    virtual void DecressScale() = 0;
    // The motorcycle's late groups were torn: the rider falls off; destroyStrings empties the bike.
    virtual void GetRidOfBike(bool destroyStrings) = 0;
};
