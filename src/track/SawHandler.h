#pragma once
#include "platform/scene/Behaviour.h"

// A circular saw sliding to and fro along its local x while its blade (the first child) spins.
class SawHandler final : public Behaviour {
public:
    float reach = 0.0f;     // local x of the far end of the travel
    float speed = 1.0f;     // seconds for one pass
    float rotSpeed = 1.0f;  // the blade turns −10 × rotSpeed degrees per second about its forward axis

protected:
    void Start() override;   // starts the endless ping-pong of local x
    void Update() override;  // one blade turn by the scaled frame time
};
