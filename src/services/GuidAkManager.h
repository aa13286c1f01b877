#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class RectTransform;

// The further guide steps, each shown once and marked seen under guide keys 1, 2 and 3. Stays active
// only while one of them is still unseen.
class GuidAkManager final : public Behaviour {
public:
    static inline GuidAkManager* Instance = nullptr;
    static inline int currentIndex = -1;

    std::vector<RectTransform*> guid;  // scene setting
    bool isShow = false;

    void Display(int index);
    void Hide();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
