// What the runner does for each contact of the track's vocabulary: yarn and super ropes, gems, hats,
// brick walls, wall zones, swing triggers, the jump finish and the race finish. The run finish and the
// bonus box belong to the final roll (StringCharacterRoll.cpp), jump zones to launches
// (StringCharacterSwing.cpp).
#include "StringCharacter.h"
#include "body/Colorizer.h"
#include "body/StringPart.h"
#include "body/SwingRope.h"
#include "flow/GameManager.h"
#include "flow/Presentation.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TransformTweens.h"
#include "platform/spline/SplineFollower.h"
#include "track/BonusBox.h"
#include "track/CollectableHat.h"
#include <algorithm>

namespace {
constexpr float kYarnGrowth = 0.1f;
constexpr float kSuperRopeGrowth = 0.075f;
constexpr float kBrickWallGrowthLoss = 0.25f;

// The race finish.
constexpr float kRaceFinishSide = -1.0f;    // local x where the winner of a race stands
constexpr float kRaceFinishYaw = 180.0f;    // degrees: the runner turns to face the camera …
constexpr float kRaceFinishTurnTime = 0.5f; // … over this many seconds
constexpr float kBonusWinScore = 260.0f;    // a bonus level's win at its race finish
constexpr int kBonusWinGems = 200;
constexpr float kGemBlastLift = 0.5f;       // the race win's gem blast, above the runner
}  // namespace

void StringCharacter::OnTriggerEnter(Collider* other) {
    if (other == nullptr || !isPlaying) return;
    GameObject& go = other->gameObject();
    // Each line on its own, in this order: one collider may match several.
    if (go.layer == kYarnLayer) CollectYarn(go);
    if (go.CompareTag("Super Rope")) CollectSuperRope(go);
    if (go.CompareTag("Gem")) CollectGem(go);
    if (go.CompareTag("Hat")) CollectHat(go);
    if (go.CompareTag("BrickWall")) HitBrickWall(go);
    if (go.CompareTag("Wall Zone")) EnterWallZone();
    if (go.CompareTag("Jump Zone")) LaunchFromJumpZone(*other);
    if (go.CompareTag("Swing Trigger") && !startedSwing) EnterSwingTrigger(go);
    if (go.CompareTag("Jump Finish")) other->SetEnabled(false);
    if (go.CompareTag("Run Finish") && !isFinish) StartFinalRoll();
    if (go.CompareTag("Race Finish") && isPlaying) EnterRaceFinish(go);
}

void StringCharacter::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->gameObject().CompareTag("Wall Zone")) LeaveWallZone();
}

void StringCharacter::OnCollisionEnter(const Collision& collision) {
    if (!isPlaying || collision.collider == nullptr) return;
    if (collision.collider->gameObject().CompareTag("Bonus Box")) HitBonusBox(collision.collider->gameObject());
}

void StringCharacter::AwardScore() {
    if (GameManager::agent != nullptr) GameManager::agent->AddScore(_scoreMultiplier);
    const Vector3 at = textPoint ? textPoint->transform().position() : transform().position();
    Presentation::Get().CreateScreenText(at, _scoreMultiplier);
}

void StringCharacter::TakeColor(GameObject& pickup) {
    Colorizer* colorizer = _colorizer.get();
    const MeshRenderer* renderer = pickup.GetComponentInChildren<MeshRenderer>();
    if (colorizer == nullptr || renderer == nullptr || !renderer->sharedMaterial()) return;
    const Color c = renderer->sharedMaterial()->GetColor(Material::kBaseColor);
    // A hurt body takes the colour over a stretch that grows with the hurt; a whole one gains a band.
    if (health < 1.0f) {
        colorizer->ReplaceColor(c, health);
    } else {
        colorizer->InsertColor(c);
    }
}

void StringCharacter::CollectYarn(GameObject& yarn) {
    TakeColor(yarn);
    HealParts();
    // Only a body already whole shines: the heal just started is a tween and counts later.
    if (MultiPartsHealth() == 1.0f) Shine(false);
    scaleTarget += kYarnGrowth;
    SetStringThikness(ThicknessFor(scaleTarget));
    AwardScore();
    yarn.SetActive(false);
    Presentation::Get().Impact(HapticType::Medium);
}

void StringCharacter::CollectSuperRope(GameObject& rope) {
    AwardScore();
    TakeColor(rope);
    SetStringThikness(ThicknessFor(scaleTarget));
    HealParts();
    if (MultiPartsHealth() == 1.0f) Shine(false);
    SetStringThikness(ThicknessFor(scaleTarget));
    scaleTarget += kSuperRopeGrowth;
    rope.SetActive(false);
    Presentation::Get().Impact(HapticType::Medium);
    Presentation::Get().PlaySound("game_fat");
}

void StringCharacter::CollectGem(GameObject& gem) {
    const Vector3 at = gem.transform().position();
    Presentation& presentation = Presentation::Get();
    presentation.CreateScreenDiamond(at);
    presentation.CreateCollectedColorGemFX(at);
    gem.SetActive(false);
    if (GameManager::agent != nullptr) GameManager::agent->AddScore(_scoreMultiplier);
    presentation.Impact(HapticType::Selection);
}

void StringCharacter::CollectHat(GameObject& hat) {
    if (auto* collectable = hat.GetComponent<CollectableHat>()) collectable->CollectHat();
    Presentation::Get().Impact(HapticType::Medium);
    ForceRestoreAll();  // the whole body is repaired at once
}

void StringCharacter::HitBrickWall(GameObject& wall) {
    wall.tag = "Untagged";  // a wall costs growth once, whichever of the runner's volumes touches it
    scaleTarget = std::max(scaleTarget - kBrickWallGrowthLoss, 0.0f);
    Presentation::Get().Impact(HapticType::Heavy);
}

void StringCharacter::EnterWallZone() {
    ++_wallZoneContacts;
    if (pauseRunning || isClimbing) return;
    Presentation::Get().SetWallCamera(true);
}

void StringCharacter::LeaveWallZone() {
    // The runner's volumes leave one by one; the camera goes back when the last has left.
    if (_wallZoneContacts > 0) --_wallZoneContacts;
    if (_wallZoneContacts > 0) return;
    Presentation::Get().SetWallCamera(false);
}

void StringCharacter::EnterSwingTrigger(GameObject& trigger) {
    const SwingRope* rope = trigger.GetComponentInParent<SwingRope>();
    if (rope == nullptr) return;
    GameObject* hang = rope->hangPoint.get();
    Swing(rope->landingPoint, rope->swingTime, hang != nullptr ? &hang->transform() : nullptr);
}

void StringCharacter::EnterRaceFinish(GameObject& finish) {
    GameManager* game = GameManager::agent;
    Presentation& presentation = Presentation::Get();
    pauseRunning = true;
    if (follower) follower->SetEnabled(false);  // the runner stops travelling the path
    Transform& t = transform();
    if (game != nullptr && game->isBonusLevel) {
        t.SetLocalPosition(Vector3::zero());
    } else {
        presentation.SetCamera(ActionCameraType::FinishRace, true);
        t.SetLocalPosition(Vector3(kRaceFinishSide, 0.0f, 0.0f));
        ForceRestoreAll();
    }
    t.SetParent(nullptr, true);
    presentation.StopCameraFollow();
    if (myRigidbody) myRigidbody->isKinematic = true;
    const Vector3 euler = t.eulerAngles();
    TransformTweens::Rotate(t, Vector3(euler.x, kRaceFinishYaw, euler.z), kRaceFinishTurnTime);
    if (myAnimator) myAnimator->applyRootMotion = false;
    SetStringEmission(false);
    presentation.Vibrate();
    if (isOnBike) HideBike();

    if (game != nullptr && game->finishedRaceFirst) {
        // The opponent was first; its own contact has already lost the level.
        if (myAnimator) myAnimator->SetTrigger(kCry);
    } else {
        if (auto* box = finish.GetComponentInChildren<BonusBox>()) box->OpenBox();
        if (myAnimator) myAnimator->SetTrigger(kDance);
        if (game != nullptr) {
            if (game->isBonusLevel) {
                game->Win(kBonusWinScore, kBonusWinGems);
            } else {
                game->RaceFinish();
            }
        }
        presentation.CreateGemBlast(t.position() + Vector3::up() * kGemBlastLift);
        SetStringEmission(false);
        if (game != nullptr) game->finishedRaceFirst = true;
    }
    gameOver = true;
    isPlaying = false;
}
