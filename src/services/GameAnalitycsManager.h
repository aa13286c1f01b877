#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <string>

class TextLabel;

// Runs the loading scene: starts the analytics SDK, settles the player's A/B group from its remote
// configuration (waiting at most 8 s), and loads the main game scene of that group. Survives scene loads.
class GameAnalitycsManager final : public Behaviour {
public:
    static inline GameAnalitycsManager* agent = nullptr;

    bool isABTest = true;     // scene setting: the A/B split decides the scene
    int defaultSceneId = 1;   // scene setting: loaded when there is no split
    // The loading screen's label (scene setting; may be absent). It goes with the loading scene, while
    // this manager stays.
    Ref<TextLabel> debugStatus;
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
    void SetStatus(const char* text, bool append);
};
