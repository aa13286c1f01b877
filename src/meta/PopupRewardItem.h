#pragma once
#include "platform/scene/Behaviour.h"

class Image;
class TextLabel;

// A reward shown in a popup: its icon and its amount. Data only.
class PopupRewardItem final : public Behaviour {
public:
    Image* rewardIcon = nullptr;
    TextLabel* rewardAmount = nullptr;
};
