/*
 * Builds the level when the scene wakes: the saved progress selects a template, its theme is
 * applied, and a coroutine places the runners on its path. ChooseLevel does the synchronous part
 * and hands the path to ActivatePlayer, which waits a few frames before moving any body.
 * placingPlayers spans that wait and is cleared once everyone is placed. The choice is made once
 * per scene, so a change to the saved keys takes effect at the next reload.
 */
#include "LevelManager.h"
#include "FinishLineRun.h"
#include "GameManager.h"
#include "SaveKeys.h"
#include "ThemeManager.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/UIManager.h"

namespace {
// Clears leftover velocity so that a runner does not drift during the placement frames.
void StopBody(Component* owner) {
    if (owner == nullptr) return;
    if (auto* rb = owner->GetComponent<Rigidbody>()) rb->SetVelocity(Vector3::zero());
}

// The path is assigned before the distance, because the distance is meant for the new path; the
// immediate rebuild then applies both.
void PutOnPath(SplineFollower* follower, SplineComputer* path) {
    if (follower == nullptr) return;
    follower->SetSpline(path);
    follower->SetDistance(1.0f);
    follower->RebuildImmediate();
}

// Moves the body to the spawn point and lets physics take it; the local offset then sets its lane.
void Place(Component* runner, const Vector3& spawn, const Vector3& local) {
    if (runner == nullptr) return;
    Transform& t = runner->transform();
    t.SetPosition(spawn);
    if (auto* rb = runner->GetComponent<Rigidbody>()) rb->isKinematic = false;
    t.SetLocalPosition(local);
}
}  // namespace

// The newest instance wins: an older one is destroyed and agent is redirected at once.
void LevelManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
    if (shouldSpawnLevel) ChooseLevel();
}

void LevelManager::OnDestroy() {
    // A replaced manager may be destroyed after its successor took over, so it clears agent only
    // if it still owns it.
    if (agent == this) agent = nullptr;
}

void LevelManager::ChooseLevel() {
    isRaceChallange = PlayerPrefs::GetInt(SaveKeys::IS_RACE_CHALLANGE, 0) == 1;
    // With three stages, RACE_STEPS of 3 ends the challenge while 2 still plays the last stage. An
    // empty stage list leaves the mode on, and the choice then yields index -1.
    if (isRaceChallange && !raceLevels.empty() && PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0) >= static_cast<int>(raceLevels.size())) {
        // Every stage is won: the challenge is over and the ordinary levels go on.
        PlayerPrefs::SetInt(SaveKeys::IS_RACE_CHALLANGE, 0);
        isRaceChallange = false;
    }
    level = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0);
    choice = LevelChoice::For(level, isRaceChallange, PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0),
                              static_cast<int>(levels.size()), static_cast<int>(raceLevels.size()));
    shouldInitiateRace = choice.initiateRace;
    if (choice.templateIndex < 0) return;
    const Template& t = choice.fromRaceLevels ? raceLevels[static_cast<size_t>(choice.templateIndex)]
                                              : levels[static_cast<size_t>(choice.templateIndex)];
    spawnedLevel = Instantiate(t, nullptr);
    ApplyTheme();
    if (spawnedLevel == nullptr) return;
    SplineComputer* path = spawnedLevel->GetComponent<SplineComputer>();
    if (path == nullptr) return;  // a template without a path on its root cannot be played
    path->RebuildImmediate();
    // Set before the coroutine starts, so the start is already refused during its first steps.
    placingPlayers = true;
    StartCoroutine(ActivatePlayer(path));
}

void LevelManager::ApplyTheme() {
    auto* themes = GetComponent<ThemeManager>();
    if (themes == nullptr) return;
    // Ten is tested before five because multiples of ten are also multiples of five: level 9 gets
    // the race theme, level 4 the bonus theme.
    const int n = level + 1;
    if (isRaceChallange) {
        themes->SetRaceTheme();
    } else if (n % 10 == 0) {
        themes->SetRaceTheme();
    } else if (n % 5 == 0) {
        themes->SetBonusTheme();
    } else {
        themes->GetCurrentTheme(level);
    }
}

Routine LevelManager::ActivatePlayer(SplineComputer* path) {
    // The coroutine outlives this frame, so it holds a Ref that can tell after the wait whether
    // the path was destroyed; the raw pointer could not.
    const Ref<SplineComputer> pathRef(path);
    const int n = level + 1;
    StopBody(_character.get());
    PutOnPath(_pathFollower.get(), path);
    if (shouldInitiateRace && _opponentFollower != nullptr) {
        _opponentFollower->gameObject().SetActive(true);
        StopBody(_opponent.get());
        PutOnPath(_opponentFollower.get(), path);
    }
    // Race and bonus levels swap the run finish for child 1. The child count is checked first
    // because both children are accessed.
    if ((shouldInitiateRace || (n % 5 == 0 && level != 0)) && finish != nullptr && finish->transform().childCount() > 1) {
        finish->transform().GetChild(0)->gameObject().SetActive(false);
        finish->transform().GetChild(1)->gameObject().SetActive(true);
    }
    // The finish and start props go to the path's ends at once. Built at the world origin, which is the
    // path's start, the finish gate would wait there through the placement frames: a long frame runs
    // several physics steps in them, and a runner still at its spawn point would cross the finish.
    if (finish != nullptr) finish->transform().SetPosition(path->Evaluate(0.0).position);
    if (start != nullptr) start->SetPosition(path->Evaluate(1.0).position);

    for (int i = 0; i < kPlacementFrames; ++i) co_await WaitForEndOfFrame();
    // Leaving here keeps placingPlayers true, so the start stays refused on a level that has lost
    // its path.
    if (!pathRef) co_return;

    // The spawn point is read after the wait, so it reflects where the follower stands by then;
    // without a child marker lookup, a missing follower falls back to the origin.
    const Transform* spawnPoint = _pathFollower != nullptr ? _pathFollower->transform().GetChild(0) : nullptr;
    const Vector3 spawn = spawnPoint != nullptr ? spawnPoint->position()
                                                : (_pathFollower != nullptr ? _pathFollower->transform().position() : Vector3());
    // A race takes precedence over a bonus: level 9 has n = 10, also a multiple of five, yet gets
    // an opponent and no motorcycle.
    if (shouldInitiateRace) {
        Place(_opponent.get(), spawn, {1, 0, 0});
        Place(_character.get(), spawn, {-1, 0, 0});
    } else {
        Place(_character.get(), spawn, {0, 0, 0});
        if (n % 5 == 0) {
            if (_character != nullptr) _character->StartWithMoto();
            if (GameManager::agent != nullptr) GameManager::agent->isBonusLevel = true;
        }
    }
    placingPlayers = false;
    if (UIManager::agent != nullptr) UIManager::agent->SetLevelText(n);
}

void LevelManager::StartRaceLevels() {
    // The flag is saved before the restart because the reloaded scene reads it in ChooseLevel.
    // RACE_STEPS is untouched, so the challenge resumes at its saved stage.
    PlayerPrefs::SetInt(SaveKeys::IS_RACE_CHALLANGE, 1);
    if (GameManager::agent != nullptr) GameManager::agent->Restart();
}

void LevelManager::EnableFinishObjects() {
    if (finish != nullptr) finish->ActivateContent();
}

void LevelManager::AddCurrentLevelToAdvancedLevels() {
    // Reads the store rather than the level field, which keeps the value chosen at Awake: a saved
    // LEVEL of 8 appends 7.
    advancedLevelsStatic.push_back(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) - 1);
}
