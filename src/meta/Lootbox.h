#pragma once
#include "platform/scene/Behaviour.h"

class Image;
class TextLabel;

// The view of one chest-room box, on the box template. The chest room fills it when the box opens: the
// reward's icon in rewardImage and, for gems, the amount in rewardText.
class Lootbox final : public Behaviour {
public:
    Image* rewardImage = nullptr;
    TextLabel* rewardText = nullptr;
    Image* background = nullptr;
};
