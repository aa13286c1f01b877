#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

// Dresses the runner in the selected skin, hat and glasses, and decides which hat a hat pickup offers
// next.
class CustomizationManager final : public Behaviour {
public:
    // Hat objects on the runner, indexed by hat id; hat 0 is the no-hat slot.
    std::vector<Ref<GameObject>> hats;
    // The hat ids that hat pickups offer, in order; each at least 6. Filled from
    // assets/config/catalogue.json ("hatsUnlockOrder").
    std::vector<int> hatsUnlockOrder;

    // Shows hat hatID; then hides prevHat, unless shouldThrowTheOther, in which case prevHat gets a
    // new rigid body and leaves the runner as a loose physical object, still visible. Because the hide
    // comes second, equal ids without throwing leave that hat hidden. Ids without a hat are skipped.
    void SetCharacterHat(int hatID, int prevHat, bool shouldThrowTheOther);

    // The first hat of hatsUnlockOrder from the saved "HAT_STEPS" position on that the player does not
    // own ("HAT_{0}" is 0), or −1 when the order runs out first. It does not wrap: the hat offer moves
    // "HAT_STEPS" on and wraps it.
    int GetHatUnlockId() const;

private:
    void ThrowHat(GameObject& hat);
};
