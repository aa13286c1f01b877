#pragma once
#include "platform/scene/Behaviour.h"

// Chooses and spawns the level of the saved "LEVEL" and holds the finish props.
class LevelManager final : public Behaviour {
public:
    static inline LevelManager* agent = nullptr;
    static inline bool isRaceChallange = false;  // kept across scene reloads

    GameObject* finish = nullptr;  // scene setting: the finish content, off until the run finish
    bool isBonusLevel = false;

    // Turns on the finish content when the runner crosses the run finish.
    void EnableFinishObjects();

protected:
    void Awake() override;
    void OnDestroy() override;
};
