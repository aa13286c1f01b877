#pragma once
#include "platform/scene/Behaviour.h"
#include <string>

class LevelManager;
class CustomizationManager;

// The controller of one level: ends it with a loss or a win, keeps the score, spends gems, restarts the
// scene and reports the level's course to the outside services.
class GameManager final : public Behaviour {
public:
    static inline GameManager* agent = nullptr;

    // Analytics values of one level, carried across the scene reload.
    static inline float tj_gameTime = 0.0f;  // real-time clock at level start; elapsed seconds at its end
    static inline bool tj_isdoubleGold = false;
    static inline std::string tj_resultFinish = "0";
    static inline bool tj_skipLevel = false;

    // Scene settings.
    Ref<LevelManager> levelManager;
    Ref<CustomizationManager> customizationManager;

    bool isGameOver = false;  // set by Lost; never cleared in this scene
    bool finishedRaceFirst = false;
    bool isBonusLevel = false;
    bool lost = false;

    int Score() const { return _score; }
    void SetScore(int value);
    void AddScore(int amount) { SetScore(_score + amount); }
    int Gems() const;
    // Refuses (false, nothing changed) when the balance is below `amount`.
    bool SpendGems(int amount);

    void Lost();
    void Win(float score) { Win(score, 25); }
    void Win(float score, int gemReward);
    void RaceFinish();
    void EnableFinishObjects();
    void ReportGameStarted();
    void PlayPlaqueAds(const std::string& place);
    void Restart();
    void RequestReview() {}

    static constexpr float kInterstitialDelay = 0.4f;  // seconds of game time after a win or loss
    static constexpr float kEndScreenDelay = 0.5f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void WinContinuation(int levelWon);
    int _score = 0;
};
