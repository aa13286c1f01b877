#pragma once
#include "platform/scene/Behaviour.h"

// Hands its gem to the scene's GemSpinner when the gem first becomes active, so level gems turn without
// the spinner knowing the level. Nothing happens when the scene has no spinner.
class SpinningGem final : public Behaviour {
protected:
    void Start() override;
};
