#pragma once
#include "meta/CostumizsationsShop.h"
#include "platform/scene/Behaviour.h"
#include <array>
#include <vector>

class Image;

// The race-challenge board on the race-challenge screen: five races against the opponent, each won race
// one step up. It shows the prize (the shop's next race reward) from the start, ticks off the steps
// already won, stands its marker at the current stage, and after a won race pops the next tick, pays
// the step's gems and moves the marker up; the fifth win shows the victory panel instead and hands the
// prize over, owned and worn.
//
// The board is rebuilt from the saved "RACE_STEPS" each time its scene loads; `progressed` keeps it from
// stepping up twice in one scene. Stage positions are the marker's heights, as siblings of the marker
// (anchored y in canvas units).
class RaceChallangeUI final : public Behaviour {
public:
    static constexpr int kStages = 5;  // races in a challenge

    // Scene settings.
    std::vector<GameObject*> checkmarks;  // one tick per step, index 0 first (5)
    std::vector<GameObject*> medals;      // medal k belongs to step k + 2, hidden once that step is won (3)
    GameObject* placeholder = nullptr;    // the marker at the current stage
    std::vector<GameObject*> raceStages;  // the stage positions 0 to 5
    CostumizsationsShop* _costumizsationsShop = nullptr;
    Image* bestRewardIcon = nullptr;
    std::array<int, 4> _gemRewards{50, 100, 200, 400};  // gems after the first to the fourth win
    GameObject* nextButton = nullptr;   // shown after a step-up; leads to the next race
    GameObject* startButton = nullptr;  // starts the challenge; hidden by a step-up
    GameObject* mainWindow = nullptr;
    GameObject* vicotryWindow = nullptr;
    Image* victoryScreenReward = nullptr;

    // State.
    CostumizsationsShop::Reward challangeReward;
    bool progressed = false;
    bool built = false;  // GetChallangeData has run (a step-up may come before the board's first frame)

    // Shows the prize, the ticks and medals of the steps won and the marker at the current stage. With
    // every step won the challenge is over and the board offers no start.
    void GetChallangeData();
    // A challenge race was won: the next tick pops in and "RACE_STEPS" grows by one at once; then the
    // step's gems and the marker's climb, or after the fifth win the victory panel. Once per board.
    void ProgressInChallange();

protected:
    void Start() override;  // GetChallangeData when the board first shows, unless a step-up built it

private:
    // The prize is owned and selected, the board gives way to the victory panel, and the challenge mode
    // ends: the next level played is the ordinary one of "LEVEL".
    void DisplayVictoryScreen();
    void PayAndClimb(int n);
    float StageY(int stage) const;
};
