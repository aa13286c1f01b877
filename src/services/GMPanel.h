#pragma once
#include "platform/scene/Behaviour.h"

// The developer panel of test builds (opened by the developer button of the settings panel).
class GMPanel final : public Behaviour {
public:
    GameObject* panel = nullptr;  // scene setting

    void Display();
    void Hide();
    void RemoveAds();  // as the settings panel's: no push item, the material package flag set
};
