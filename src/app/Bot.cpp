#include "Bot.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/SaveKeys.h"
#include "meta/ChestRoomController.h"
#include "meta/UpgradeManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/World.h"
#include "track/BusCarControl.h"
#include "platform/spline/BezierPath.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "ui/UIManager.h"
#include <cmath>

void Bot::Tap(int64_t frame) {
    if (_startFrame < 0) _startFrame = frame;
    // Down on one frame, up on the next: a tap on the start control. A tap the control refused (the
    // runner was not placed yet) is followed by another.
    const bool down = frame == _startFrame;
    _fedDown = down;
    Input::FeedPointer(down, _finger);
    if (!down) _startFrame = -1;
}

Vector3 Bot::WhereWhenReached(const GameObject& go, const StringCharacter& runner, const Transform& frame) {
    const Vector3 now = go.transform().position();
    // A vehicle drives across the runner's way: weigh it where it will be when the runner gets there.
    const Transform* parent = go.transform().parent();
    // Cars are named "vehicle…"; the name test spares a component search on every other hazard.
    if (parent == nullptr || parent->gameObject().name.rfind("vehicle", 0) != 0) return now;
    const BusCarControl* car = parent->gameObject().GetComponent<BusCarControl>();
    if (car == nullptr || !car->roadPath || car->state != BusCarControl::BusCarState::running) return now;
    const float speed = runner.follower ? std::max(runner.follower->followSpeed, 1.0f) : 10.0f;
    const float seconds = std::max(frame.InverseTransformPoint(now).z, 0.0f) / speed;
    float t = car->ptIter + seconds * car->carTopSpeed * car->carSpeed;
    if (t > 1.0f) t -= 1.0f;
    return car->roadPath->GetPointAtTime(t, EndOfPathInstruction::Stop) + (now - parent->position());
}

float Bot::ChooseTarget(const StringCharacter& runner) {
    const Transform* frame = runner.transform().parent();
    if (frame == nullptr) return 0.0f;
    const int yarn = LayerMask::NameToLayer("Yarn");
    const int obstacleLayer = LayerMask::NameToLayer("Obstacle");
    constexpr int kCandidates = 23;
    float score[kCandidates] = {};
    auto candidateX = [this](int i) { return -laneHalfWidth + 2.0f * laneHalfWidth * static_cast<float>(i) / (kCandidates - 1); };
    // The look-ahead is tuned for running; faster (on the motorcycle) it reaches as far ahead in time.
    const float speed = runner.follower ? runner.follower->followSpeed : 0.0f;
    const float timeScale = std::max(1.0f, speed / kRunningSpeed);
    const float reach = lookAhead * timeScale;

    // In a race the opponent takes the yarn in its lane before the runner gets there when it is level
    // or ahead: yarn close to its line, still ahead of it, counts for little.
    const StringCharacterAI* opponent = World::Get().FindObjectOfType<StringCharacterAI>();
    const bool racing = opponent != nullptr && opponent->isPlaying && opponent->gameObject().activeInHierarchy();
    const Vector3 opponentLocal = racing ? frame->InverseTransformPoint(opponent->transform().position()) : Vector3();

    // The runner's frame, inverted once for every object (what InverseTransformPoint does per call).
    const glm::mat4 toFrame = frame->worldToLocalMatrix();
    for (const auto& owned : World::Get().objects()) {
        const GameObject& go = *owned;
        if (!go.activeInHierarchy() || go.destroyRequested()) continue;
        const bool isYarn = go.layer == yarn || go.CompareTag("Super Rope");
        const bool isGem = go.CompareTag("Gem");
        const bool isHazard = go.CompareTag("Obstacle") || go.CompareTag("DeadlyObs") || go.layer == obstacleLayer;
        const bool isPowerUp = go.CompareTag("Powerup");
        if (!isYarn && !isGem && !isHazard && !isPowerUp) continue;
        const Vector3 local = Vector3(glm::vec3(toFrame * glm::vec4(static_cast<const glm::vec3&>(WhereWhenReached(go, runner, *frame)), 1.0f)));
        // The follower faces the way the runner travels: ahead is +z in its frame.
        const float ahead = local.z;
        if (ahead < -0.5f || ahead > reach) continue;
        const float nearness = 1.0f / (1.0f + ahead / timeScale * 0.15f);
        float halfWidth = 0.4f;
        const Collider* c = go.GetComponent<Collider>();
        // A hazard whose volume is off (a flame out) and that is reached within offWindow seconds is
        // taken to be off still then: its line is open.
        if (isHazard && c != nullptr && !c->enabled() && ahead < offWindow * std::max(speed, 1.0f)) continue;
        if (c != nullptr) {
            // World bounds: on a path that bends the box grows, which only makes the bot more careful.
            const Vector3 ext = c->bounds().extents;
            halfWidth = std::max(0.3f, ext.x);
        }
        for (int i = 0; i < kCandidates; ++i) {
            const float d = std::fabs(candidateX(i) - local.x);
            if (isHazard) {
                // The deeper into the hazard, the worse: where no line is clear, brush its edge.
                const float overlap = halfWidth + hazardMargin - d;
                if (overlap > 0.0f) score[i] -= 50.0f * nearness * (0.5f + overlap);
            } else if (isPowerUp) {
                // A power-up is worth a detour of its own width, but never a line through a hazard.
                if (d < 1.0f) score[i] += kPowerUpWorth * nearness * (1.0f - d);
            } else if (d < 0.8f) {
                float worth = (isGem ? 2.0f : 3.0f) * nearness * (1.0f - d / 0.8f);
                if (isYarn && racing && opponentLocal.z > -0.5f && local.z > opponentLocal.z && std::fabs(local.x - opponentLocal.x) < 1.0f) worth *= 0.2f;
                score[i] += worth;
            }
        }
    }
    // Prefer staying near the current line when scores tie, so the runner doesn't weave for nothing.
    const float x = runner.transform().localPosition().x;
    int best = kCandidates / 2;
    float bestScore = -1e9f;
    for (int i = 0; i < kCandidates; ++i) {
        // … and keep to the line it chose while it is still worth as much.
        const float keep = racing && std::fabs(candidateX(i) - _target) < 0.3f ? 0.3f : 0.0f;
        const float s = score[i] + keep - 0.05f * std::fabs(candidateX(i) - x) - 0.02f * std::fabs(candidateX(i));
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    return candidateX(best);
}

// Topping the steer up to `wanted` once a frame holds it there when a frame is 1/60 s: the next
// frame's top-up makes good what eased away in between. A longer frame's travel is spread over a
// longer run of steps (the runner's ApplyPendingSteer), and the steer eases on every one of them; a
// finger keeping its speed sideways goes on moving all through the frame. So for the frame's time
// beyond 1/60 s the bot also moves on by what the easing takes in that time, as a hand holding a
// steady sideways drag does whatever the frame rate.
//
// The travel fed now is used in the next frame's steps, and on a stuttering phone the next frame is
// as likely long as short whatever this one was: a top-up sized by a short frame leaves a long one
// that follows with nothing to steer on for most of its steps. So frames of changing length are
// topped up for the recent mean frame when that is the longer, and by kStutterTopUp as much again:
// what is left of a long frame's travel when a short frame follows is applied at once by the runner,
// up to its steering limit, and the part beyond the limit is lost. Steady frames, whatever their
// rate, are topped up exactly as before.
float Bot::HoldSteer(const StringCharacter& runner, float wanted, float dt) {
    const bool steady = std::fabs(dt - _meanFrame) < 1e-4f * dt;
    _meanFrame += (dt - _meanFrame) * kMeanFrameWeight;
    const float span = steady ? dt : std::max(dt, _meanFrame);
    if (span <= FrameClock::kSteady) return 0.0f;
    const float rate = runner.pauseRunning || runner.isFinalRun ? StringCharacter::kPausedSteerDecayRate : StringCharacter::kSteerDecayRate;
    const float extra = (span - FrameClock::kSteady) * Time::timeScale();
    return (steady ? 1.0f : kStutterTopUp) * wanted * rate * extra;
}

// The bot was tuned at 60 frames a second, where the steer it feeds starts to tell a step later. The
// travel of a longer frame is felt later: after the steps of the frame it is fed in (which still run
// on the earlier steer), and spread over the next. So it aims from where the runner's line will be by
// the middle of that spread, beyond what a 60 Hz frame takes: the lane position after that much more
// running on the steer it has, easing as the runner eases it.
float Bot::LineWhenFelt(const StringCharacter& runner, float dt) {
    float x = runner.transform().localPosition().x;
    if (dt <= FrameClock::kSteady) return x;
    const float step = Time::fixedDeltaTime();
    const float rate = runner.pauseRunning || runner.isFinalRun ? StringCharacter::kPausedSteerDecayRate : StringCharacter::kSteerDecayRate;
    float steer = runner.SteerIncludingPending();
    const int steps = static_cast<int>(1.5f * (dt - FrameClock::kSteady) * Time::timeScale() / step + 0.5f);
    for (int i = 0; i < steps; ++i) {
        steer = Mathf::Lerp(steer, 0.0f, step * rate);
        x = Mathf::Clamp(x + steer * StringCharacter::kSidewaysSpeed * step, runner.minX, runner.maxX);
    }
    return x;
}

StringCharacter* Bot::Runner() {
    // The scene's runner lives until the scene reloads; only then is it looked for again.
    if (!_runner || _runner->gameObject().destroyRequested()) _runner = World::Get().FindObjectOfType<StringCharacter>(true);
    StringCharacter* runner = _runner.get();
    return runner != nullptr && runner->gameObject().activeInHierarchy() ? runner : nullptr;
}

void Bot::Feed(int64_t frame, float dt) {
    StringCharacter* runner = Runner();
    if (runner == nullptr || UIManager::agent == nullptr) {
        _fedDown = false;
        Input::FeedPointer(false, _finger);
        return;
    }
    if (!runner->isPlaying) {
        if (UIManager::agent->currentScreen == ScreenType::MainMenu) {
            if (_menuFrames++ < startDelayFrames) {
                _fedDown = false;
                Input::FeedPointer(false, _finger);
                return;
            }
            Tap(frame);
        } else {
            _fedDown = false;
            Input::FeedPointer(false, _finger);
            _down = false;
        }
        return;
    }
    if (!steers) {
        _fedDown = false;
        Input::FeedPointer(false, _finger);
        return;
    }
    if (runner->pauseRunning && _down) {
        // Swinging or flying: the finger stays still, so the runner keeps its line and lands on the road
        // it left from (the lane is wider under a rope than the road is).
        _fedDown = true;
        Input::FeedPointer(true, _finger);
        return;
    }
    _target = ChooseTarget(*runner);
    const float x = LineWhenFelt(*runner, dt);
    // Wanted sideways speed, as steering: close the gap in about a third of a second.
    const float wanted =
        Mathf::Clamp((_target - x) * 3.0f / StringCharacter::kSidewaysSpeed, -runner->movementDamp, runner->movementDamp);
    // Finger travel the runner turns into that steer (its gain is per screen size). The bot reckons with
    // the running gain also in the final roll, where the runner's gain is higher: it was tuned so, and
    // its roll drags land it on the tiles it plays for.
    const float screen = std::max(Input::screenSize().x, Input::screenSize().y);
    const float steer = wanted - runner->SteerIncludingPending() + HoldSteer(*runner, wanted, dt);
    const float delta = steer * screen / StringCharacter::kSensivity;
    _fedDown = true;
    if (!_down) {
        _down = true;
        Input::FeedPointer(true, _finger);
        return;
    }
    _finger.x += delta;
    Input::FeedPointer(true, _finger);
}

int Bot::OpenChestBoxes() {
    ChestRoomController* room = ChestRoomController::ins();
    if (room == nullptr || UIManager::agent == nullptr || UIManager::agent->currentScreen != ScreenType::ChestRoom) return 0;
    int opened = 0;
    for (size_t b = 0; b < room->lootboxContainers.size() && room->keyCount > 0; ++b) {
        Transform* container = room->lootboxContainers[b];
        if (container == nullptr || b >= room->LootboxRewards.size() || room->LootboxRewards[b].opened) continue;
        if (auto* button = container->gameObject().GetComponent<Button>()) {
            button->Click();
            ++opened;
        }
    }
    return opened;
}

const char* Bot::BuyUpgrade() {
    if (UIManager::agent == nullptr || UIManager::agent->currentScreen != ScreenType::MainMenu) return "";
    const auto* upgrades = World::Get().FindObjectOfType<UpgradeManager>();
    if (upgrades == nullptr) return "";
    const int gems = PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
    const int speedLevel = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    const int speedPrice = UpgradeManager::CalculateNewPrice(speedLevel);
    const int scorePrice = UpgradeManager::CalculateNewPrice(PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT));
    const bool speed = speedLevel < UpgradeManager::kMaxSpeedLevel && gems >= speedPrice;
    const bool score = gems >= scorePrice;
    const char* choice = "";
    if (speed && (!score || speedPrice <= scorePrice)) {
        choice = "speed";
    } else if (score) {
        choice = "score";
    }
    if (*choice == '\0') return "";
    GameObject* button = World::Get().Find(std::string(choice) + "Button");
    if (button == nullptr || button->GetComponent<Button>() == nullptr) return "";
    button->GetComponent<Button>()->Click();
    return choice;
}
