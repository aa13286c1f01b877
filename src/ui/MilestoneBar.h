#pragma once
#include "platform/scene/Behaviour.h"
#include <string>
#include <vector>

class Image;

// The main menu's progress bar over a block of ten levels: levels done, the level to play, and the race
// level at the end of the block. Variant 4 swaps it for the bonus-level banner on every fifth level.
class MilestoneBar final : public Behaviour {
public:
    std::vector<Ref<Image>> milestones;      // one per level of the block; the last is the race level
    std::string completed = "check";     // sprite of a level done
    std::string current = "badge";       // sprite of the level to play
    Ref<GameObject> tap2race;
    Ref<GameObject> bonusLevel;
    Ref<GameObject> giftIcon;

protected:
    void Start() override;
};
