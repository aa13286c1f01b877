#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"
#include <string>

class CanvasGroup;
class TextLabel;

// A short message that floats up for 2.5 s (a shop without gems, a video that is not ready). A new
// message while one shows starts over from the start position with a fresh 2.5 s.
class TipsPanel final : public Behaviour {
public:
    static inline TipsPanel* Instance = nullptr;

    // Scene settings.
    TextLabel* tips = nullptr;
    CanvasGroup* group = nullptr;  // the panel's opacity
    GameObject* bg = nullptr;      // the panel's first child; found when created if not set
    Vector2 oriPos;                // bg's anchored position when created
    bool isShow = false;

    static constexpr float kShowSeconds = 2.5f;

    // An empty text keeps the label's current text (the scene's message).
    void DisPlay(const std::string& text);
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tween _pendingHide;
};
