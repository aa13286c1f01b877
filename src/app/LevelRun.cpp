#include "LevelRun.h"
#include "Bot.h"
#include "Game.h"
#include "InputTape.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include <algorithm>
#include <fmt/format.h>

namespace {
constexpr int kMaxStartDelayFrames = 40;

struct PickupCount {
    int yarn = 0;
    int gems = 0;
};

// Pickups still lying on the level: the runner switches each one off as it takes it.
PickupCount CountPickups(const GameObject* level) {
    PickupCount c;
    if (level == nullptr) return c;
    const int yarn = LayerMask::NameToLayer("Yarn");
    std::vector<const Transform*> stack{&level->transform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        // Only the pickups themselves: the objects the runner touches carry a collider.
        if (go.GetComponent<Collider>() != nullptr) {
            if (go.layer == yarn || go.CompareTag("Super Rope")) ++c.yarn;
            if (go.CompareTag("Gem")) ++c.gems;
        }
        for (const Transform* child : t->children()) stack.push_back(child);
    }
    return c;
}
}  // namespace

std::string LevelRunResult::Describe(int level) const {
    std::string line = fmt::format("level {}: {} distance {:.1f}/{:.1f} yarn {} gems {} score {} run finish {} time {:.1f}s", level,
                                   lost ? "lost" : (finished ? "finished" : "stopped"), distance, pathLength, yarn, gems,
                                   score, finished ? "reached" : "not reached", seconds);
    if (race) line += RaceOutcome();
    if (bikeSeconds > 0.0) line += fmt::format(" on the motorcycle {:.1f}s", bikeSeconds);
    return line;
}

std::string LevelRunResult::RaceOutcome() const {
    if (raceWon) return fmt::format(" race won by {:.1f}", raceMargin);
    if (opponentFirst) return fmt::format(" race lost by {:.1f}", raceMargin);
    return " race unfinished";
}

LevelRunResult RunLevel(Game& game, const LevelRunOptions& options) {
    LevelRunResult r;
    Bot bot;
    bot.SetStyle(options.botStyle);
    bot.steers = options.botSteers;
    // The seed decides how long the bot lingers on the menu, which shifts every hazard's phase against
    // the runners: ten seeds are ten different races.
    if (options.bot) bot.startDelayFrames = Random::Range(0, kMaxStartDelayFrames);
    int64_t frame = 0;
    // Wait for the level to be placed, then play from the main menu's start control.
    auto feed = [&](float dt) {
        if (options.replay != nullptr) {
            const InputTape::Frame f = options.replay->At(frame);
            Input::FeedPointer(f.down, f.position);
            Input::FeedKey(KeyCode::Escape, f.back);
            if (options.record != nullptr) options.record->Record(frame, f.down, f.position, f.back);
        } else if (options.bot) {
            bot.Feed(frame, dt);
            if (options.record != nullptr) options.record->Record(frame, bot.fedDown(), bot.fedPosition(), false);
        }
    };
    for (int i = 0; i < LevelManager::kPlacementFrames + 2; ++i, ++frame) {
        const float dt = game.NextFrameTime();
        feed(dt);
        game.Frame(dt);
    }
    LevelManager* levels = LevelManager::agent;
    GameObject* level = levels != nullptr ? levels->spawnedLevel.get() : nullptr;
    auto* path = level != nullptr ? level->GetComponent<SplineComputer>() : nullptr;
    r.pathLength = path != nullptr ? path->CalculateLength() : 0.0f;
    const PickupCount before = CountPickups(level);

    Ref<StringCharacter> runner(World::Get().FindObjectOfType<StringCharacter>());
    const SplineFollower* opponentFollower = levels != nullptr && levels->shouldInitiateRace ? levels->_opponentFollower.get() : nullptr;
    r.race = opponentFollower != nullptr;
    bool raceDecided = false;
    double started = -1.0;
    int atPathEnd = 0;  // frames spent at percent 0 without a roll
    const double end = Time::unscaledTimeAsDouble() + options.maxSeconds;
    while (Time::unscaledTimeAsDouble() < end) {
        const float dt = game.NextFrameTime();
        feed(dt);
        game.Frame(dt);
        ++frame;
        if (!runner) break;
        if (runner->isPlaying && started < 0) started = Time::timeAsDouble();
        if (runner->isPlaying && runner->isOnBike) r.bikeSeconds += Time::deltaTime();
        const SplineFollower* follower = levels != nullptr ? levels->_pathFollower.get() : nullptr;
        if (follower != nullptr) r.distance = static_cast<float>(1.0 - follower->percent()) * r.pathLength;
        if (r.race && !raceDecided && GameManager::agent != nullptr && GameManager::agent->finishedRaceFirst) {
            // The first arrival: the one still running is this far behind along the path.
            raceDecided = true;
            const float opponentAt = static_cast<float>(opponentFollower->percent()) * r.pathLength;
            const float runnerAt = follower != nullptr ? static_cast<float>(follower->percent()) * r.pathLength : 0.0f;
            r.raceWon = runner->gameOver && !runner->isPlaying && !GameManager::agent->isGameOver;
            r.opponentFirst = !r.raceWon;
            // Both are read at the frame's end: in a long frame the one behind may have closed the gap or
            // reached the line too after the first arrival, so a finish within one frame reads as 0.
            r.raceMargin = std::max(0.0f, r.raceWon ? opponentAt - runnerAt : runnerAt - opponentAt);
        }
        if (GameManager::agent != nullptr && GameManager::agent->isGameOver) {
            r.lost = true;
            break;
        }
        // Past the run finish the runner rolls on as a ball until its string is used up or it hits a
        // bonus box; the run ends when it stops playing.
        if (runner->isFinish) r.finished = true;
        if (started >= 0 && !runner->isPlaying) break;
        // A level whose finish starts no roll (no run-finish gate on its kind of level) ends at the path's end.
        if (!runner->isFinish && follower != nullptr && started >= 0 && follower->percent() <= 1e-4) {
            if (++atPathEnd > 60) {
                r.finished = true;
                break;
            }
        }
    }
    Input::FeedPointer(false, Vector2());
    const PickupCount after = CountPickups(level);
    r.yarn = before.yarn - after.yarn;
    r.gems = before.gems - after.gems;
    r.score = GameManager::agent != nullptr ? GameManager::agent->Score() : 0;
    r.seconds = started >= 0 ? Time::timeAsDouble() - started : 0.0;
    return r;
}
