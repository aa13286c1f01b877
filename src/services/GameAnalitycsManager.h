#pragma once
#include "platform/scene/Behaviour.h"
#include <string>

// Runs the loading scene: starts the analytics SDK, settles the player's A/B group from its remote
// configuration (waiting at most 8 s), and loads the main game scene of that group. Survives scene loads.
class GameAnalitycsManager final : public Behaviour {
public:
    static inline GameAnalitycsManager* agent = nullptr;

    bool isABTest = true;     // scene setting: the A/B split decides the scene
    int defaultSceneId = 1;   // scene setting: loaded when there is no split
    std::string debugStatus;  // the loading screen's text
    int timeout = 0;          // half-second waiting cycles so far
    std::string variation = "b";
    // A group chosen by the game's settings or the command line ("a" or "b"; empty: the A/B test
    // decides). It loads that group's scene at once, whether or not the A/B split is on, and is not
    // stored: the player's own group stays as it was.
    std::string forcedGroup;

    static constexpr int kMaxWaitCycles = 16;

    void ReportLevelStarted();
    void ReportLevelCompleted();
    void ReportLevelFailed();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Loading();
};
