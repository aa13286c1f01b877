#pragma once
#include "platform/scene/Behaviour.h"

class StringPart;

// Holds a string part at a fixed drawn fill, for looking at a part's clipping without a body driving it.
class StringTester final : public Behaviour {
public:
    Ref<StringPart> part;
    float fill = 1.0f;  // the drawn fraction, 0–1

protected:
    void Update() override;  // sets part's FillAmount to fill every frame
};
