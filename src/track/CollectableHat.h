#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

// The hat pickup: offers the next hat of the unlock order that the player does not own. Collecting it
// puts the hat on the runner (throwing off the one it wore) and books the hat offer after the level;
// it does not make the hat owned.
class CollectableHat final : public Behaviour {
public:
    static constexpr int kFirstOfferedHat = 6;  // entry k of hatsToUnlock shows hat id k + 6

    int hatID = -1;  // the hat this pickup offers, or −1 when there is none
    // One hat model per offerable hat, entry k for hat id k + 6. Entry 0 is the one shown as placed.
    std::vector<Ref<GameObject>> hatsToUnlock;
    bool collected = false;

    // Once only: deactivates the pickup, dresses the runner in hatID and reports the hat offer.
    void CollectHat();

protected:
    // Chooses hatID; with none to offer the pickup deactivates itself for good.
    void Start() override;
};
