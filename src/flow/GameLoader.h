#pragma once
#include "platform/scene/Behaviour.h"

// Adds a scene beside the loaded ones when it first becomes active.
class GameLoader final : public Behaviour {
public:
    int defaultSceneID = 2;

protected:
    void Start() override;
};
