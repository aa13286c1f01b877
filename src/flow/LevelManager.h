#pragma once
#include "FinishLineRun.h"
#include "LevelChoice.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"
#include <vector>

class SplineComputer;
class SplineFollower;
class StringCharacter;
class StringCharacterAI;
class ThemeManager;

// Chooses the level of the saved "LEVEL", creates its template, picks its theme and puts the runner
// (and in a race the opponent) on the level's path. Runners travel each path from its end (percent 1)
// toward its start (percent 0).
class LevelManager final : public Behaviour {
public:
    static inline LevelManager* agent = nullptr;
    static inline bool isRaceChallange = false;            // kept across scene reloads
    static inline std::vector<int> advancedLevelsStatic;   // filled by AddCurrentLevelToAdvancedLevels only

    // Scene settings.
    std::vector<Template> levels;      // ordinary levels; entry i is level i
    std::vector<Template> levelsB;     // an alternative sequence, not played
    std::vector<Template> raceLevels;  // the race-challenge stages, in order
    Ref<Transform> start;              // start prop, moved to the path's percent 1
    Ref<FinishLineRun> finish;         // finish props: child 0 the run finish, child 1 the race/bonus finish
    Ref<SplineFollower> _pathFollower;            // its first child marks the runner's spawn point
    Ref<SplineFollower> _opponentFollower;        // its object starts inactive
    Ref<StringCharacter> _character;
    Ref<StringCharacterAI> _opponent;
    bool shouldSpawnLevel = true;

    int level = 0;
    bool shouldInitiateRace = false;
    LevelChoice choice;
    Ref<GameObject> spawnedLevel;
    // The level is being activated and the runners are not on their spawn points yet: the start control
    // refuses the start meanwhile, since a runner set off before it is placed would run from wherever
    // its body happens to be.
    bool placingPlayers = false;

    // Turns race-challenge mode on and reloads the scene in it. The mode stays on until the last stage is
    // won (the board turns it off; a level choice that finds every stage won does too).
    void StartRaceLevels();
    void EnableFinishObjects();
    static void AddCurrentLevelToAdvancedLevels();

    static constexpr int kPlacementFrames = 5;  // ends of frames waited before the runner is placed

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ChooseLevel();
    void ApplyTheme();
    Routine ActivatePlayer(SplineComputer* path);
};
