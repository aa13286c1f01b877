#pragma once
#include "platform/scene/Behaviour.h"

// Scene settings of a swing rope on the track. A runner that touches a trigger volume tagged
// "Swing Trigger" looks this up on the volume's object or above it and swings with these.
class SwingRope final : public Behaviour {
public:
    Ref<GameObject> hangPoint;  // the point the runner swings from
    float landingPoint = 0.0f;  // path percentage (0–1) where the swing ends
    float swingTime = 1.0f;     // s the swing lasts
};
