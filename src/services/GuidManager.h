#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class RectTransform;

// The first-time guide: once per installation the first step is highlighted by the tutorial-guide
// overlay, with the pointing finger. Marked seen under guide key 0.
class GuidManager final : public Behaviour {
public:
    static inline GuidManager* instance = nullptr;

    // Scene settings.
    std::vector<RectTransform*> guid;  // one rectangle per step; at least three
    GameObject* Finger = nullptr;      // may be absent

    bool isShow = false;
    int currentIndex = -1;

    void Display(int index);
    // Highlights steps 1 and 2 together (the further guides' background) when the overlay is free.
    void GuidBg();
    void Hide();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DelayedDisplay(int step);
    void ShowOnly(int index);
};
