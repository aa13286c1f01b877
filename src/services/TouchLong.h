#pragma once
#include "platform/scene/Behaviour.h"
#include <limits>

// On a button: nine clicks, each within a second of the one before, open the publisher's hidden debug
// dialog on the next frame.
class TouchLong final : public Behaviour {
public:
    float lastClickTime = -std::numeric_limits<float>::infinity();  // real seconds
    int click = 0;
    bool isShowDebug = false;

    static constexpr float kClickGap = 1.0f;  // seconds
    static constexpr int kClicksAbove = 7;

    void OnClick();  // bound to the button

protected:
    void Update() override;
};
