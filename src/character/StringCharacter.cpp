// The runner's set-up, the start of the run, and what runs each frame and each physics step: steering,
// forward speed, lane limits, facing and falling off; how the parts' string becomes animation, speed
// penalties and losing; growth and healing. The other concerns have their own files (see the header).
#include "StringCharacter.h"
#include "body/Colorizer.h"
#include "body/StringPart.h"
#include "flow/GameManager.h"
#include "flow/Presentation.h"
#include "flow/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include <algorithm>

namespace {
constexpr float kRunGravity = -26.9f;       // world gravity of the run, units/s²
constexpr float kSpeedUpgradeLevels = 40.0f;  // the speed upgrade adds its whole unit at this level
constexpr float kPartScaleMargin = 1.05f;   // parts 6–10 are built this much above their reference scale
constexpr float kThinnest = 0.13f;          // yarn thickness of an ungrown body
constexpr float kThicknessGrowth = 0.1f;    // added at full growth
constexpr float kMaxHealth = 1.5f;
constexpr float kGrowRate = 12.0f;          // growth eases up quickly …
constexpr float kShrinkRate = 2.0f;         // … and down slowly
constexpr float kMinRunBlend = 0.01f;
constexpr float kRunBlendRate = 10.0f;
constexpr float kUpperBodyFrom = 0.5f;      // growth from which arms and head thicken
constexpr float kUpperBodyGrowthXZ = 0.0035f;  // added to parts 6–10's scale at full growth
constexpr float kUpperBodyGrowthY = 0.001f;
constexpr float kOneLegDamage = 1.0f;       // units/s of running speed lost with one leg …
constexpr float kNoLegsDamage = 1.5f;       // … and with both

// Steering decay (rates in the header): inside the lane (with a margin) steering eases to 0; well
// outside it is dropped. Paused or rolling: eased only, with a wider margin.
constexpr float kSteerMargin = 0.2f;
constexpr float kPausedSteerMargin = 0.3f;

// Forward speed, units/s, and the smoothing rate toward each.
constexpr float kFeverSpeed = 15.0f;
constexpr float kFeverRate = 15.0f;
constexpr float kFeverSpeedLines = 20.0f;
constexpr float kBikeRate = 2.0f;
constexpr float kBikeSpeedLines = 1.0f;
constexpr float kSlopeDip = -0.2f;          // forward y below which the runner slides
constexpr float kSlidingSpeed = 18.0f;
constexpr float kSlidingRate = 22.0f;
constexpr float kRunRate = 3.0f;
constexpr float kGrowthSpeedBonus = 3.0f;   // units/s from two thirds of full growth, with both legs
constexpr float kGrowthBonusShare = 1.5f;   // the bonus is whole at maxScaleReachingTime / this

// Facing.
constexpr float kSteerAhead = 16.0f;        // the facing looks this far ahead of the sideways steer
constexpr float kFaceTurn = 2.5f;           // how far the facing follows the steer on foot …
constexpr float kFaceTurnSlidingOrBike = 1.0f;  // … and when sliding or riding
constexpr float kFaceRate = 10.0f;

// Lane and ground rays.
constexpr float kWallRayLift = 0.5f;
constexpr float kWallRayLength = 20.0f;
constexpr float kWallGap = 0.5f;            // the lane stops this far from a wall
constexpr float kSwingLaneHalfWidth = 3.0f; // while swinging the lane widens from ±3 …
constexpr float kSwingLaneWidening = 10.0f; // … by up to 10 each side under the hang point
constexpr float kGroundRayLift = 2.5f;
constexpr float kGroundRayLength = 3.5f;
constexpr float kInRangeMargin = 0.1f;
}  // namespace

// ---- Set-up and the start of the run ---------------------------------------------------------------

void StringCharacter::Awake() {
    Calibrate();
    isFever = false;
    for (int i = 6; i < kPartCount; ++i) {
        if (StringPart* part = Part(i)) {
            _partsOriginalScale[static_cast<size_t>(i)] = part->transform().localScale() / kPartScaleMargin;
            part->transform().SetLocalScale(_partsOriginalScale[static_cast<size_t>(i)]);
        }
    }
    _colorizer = GetComponent<Colorizer>();
    if (InGroupB()) TakeBike();
    SetStringThikness(ThicknessFor(scale));
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ForceRebuild();
    }
    _groundMask = LayerMask::GetMask({"Ground", "Ramp"});
    _wallMask = LayerMask::GetMask({"Split Wall", "Ramp"});
}

void StringCharacter::Calibrate() {
    const Vector2 screen = Input::screenSize();
    screenSize = std::max(screen.x, screen.y);
}

void StringCharacter::StartPlaying() {
    if (isPlaying) return;
    isPlaying = true;
    Physics::SetGravity(Vector3(0.0f, kRunGravity, 0.0f));
    const int speedLevel = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    _initialSpeed = kBaseSpeed + Mathf::InverseLerp(0.0f, kSpeedUpgradeLevels, static_cast<float>(speedLevel));
    _scoreMultiplier = PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT);
    if (myAnimator) myAnimator->updateMode = AnimatorUpdateMode::AnimatePhysics;
    if (myRigidbody) myRigidbody->isKinematic = false;
    if (SplineFollower* f = follower.get()) {
        f->followSpeed = kStartSpeed;
        f->follow = true;
    }
    Presentation::Get().SetScreen(ScreenType::Gameplay);
    if (GameManager::agent != nullptr) GameManager::agent->ReportGameStarted();
    if (myAnimator) {
        if (isOnBike) {
            myAnimator->SetTrigger(kGetOnBike);
        } else {
            myAnimator->applyRootMotion = true;
        }
    }
}

// ---- Each frame ------------------------------------------------------------------------------------

void StringCharacter::_Update() {
    if (isFinalRun) FinalRollFrameStep();
    if (!isPlaying) return;
    SteerFromTouch();
    DismountString();
    const bool grounded = isGrounded();
    CheckFallOff(grounded);
    if (isOnBike) MotorcycleFrameStep();
    if (!isClimbing && myAnimator) myAnimator->SetBool(kIsGrounded, grounded);
    ShowLevelProgress();
    ScrollFeverPattern();
}

void StringCharacter::SteerFromTouch() {
    // Only a finger that moved this frame steers; one held still adds nothing.
    if (!Input::GetMouseButton(0) || Input::touchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase != TouchPhase::Moved) return;
    Calibrate();  // the window may have been resized since the last steer
    if (screenSize <= 0.0f) return;
    if (isFinalRun) sensivity = kRollSensivity;
    // The travel is the physics steps' to apply (ApplyPendingSteer), since they move the runner.
    const float steer = touch.deltaPosition.x / screenSize * sensivity * steeringScale;
    if (!_hasPendingSteer) {
        _hasPendingSteer = true;
        _pendingInOneStep = true;
        _pendingSteer = 0.0f;
        _steerAfterPending = _xMovement;
    }
    _pendingSteer += steer;
    _steerAfterPending = Mathf::Clamp(_steerAfterPending + steer, -movementDamp, movementDamp);
    _pendingSteerSpan = Time::deltaTime();
}

float StringCharacter::SteerIncludingPending() const {
    if (!_hasPendingSteer) return _xMovement;
    if (_pendingInOneStep) return _steerAfterPending;
    return Mathf::Clamp(_xMovement + _pendingSteer, -movementDamp, movementDamp);
}

void StringCharacter::CheckFallOff(bool grounded) {
    if (grounded || startedSwing || isFinalRun || gameOver || !isPlaying) return;
    if (transform().localPosition().y < kFallDepth) Die();
}

void StringCharacter::ShowLevelProgress() {
    // Runners travel the path from percent 1 toward 0, so the bar fills as the level proceeds.
    if (isFinish || !follower) return;
    Presentation::Get().SetSlider(SliderType::LevelSlider, static_cast<float>(1.0 - follower->percent()));
}

// ---- The string and the body -----------------------------------------------------------------------

void StringCharacter::DismountString() {
    const float dt = Time::deltaTime();
    if (health > 0.0f) {
        GrowTowardTarget(dt);
        if (health > kMaxHealth) health = kMaxHealth;
        BlendRun(dt);
    } else if (!isFinish) {
        Collapse();
    }
    // Each check on its own: a runner whose string has run out collapses, unless it is past the finish.
    if (HasBody() && MultiPartsHealth() == 0.0f && !isFinish) Collapse();
    if (HasBody() && MultiPartsHealth() <= 0.0f && isFinalRun && myRigidbody && !myRigidbody->isKinematic) FinalRollWin();
    UpdateParts(health);
    // A collapsed body no longer draws its parts, so nothing would tell their emitters that the string
    // has stopped shrinking: they would go on adding yarn behind the fallen body for ever. Once its
    // parts are drawn for the last time, the strings already out are cut off and lie where they fell.
    if (_collapsed) SetStringEmission(false);
    GrowUpperBody();
    ApplyBodyScale();
    if (myAnimator) myAnimator->SetFloat(kGiantTarget, GrowthFraction(scale));
    if (!shouldDie) health = 1.0f;
}

void StringCharacter::GrowTowardTarget(float dt) {
    scaleTarget = Mathf::Clamp(scaleTarget, 0.0f, maxScaleReachingTime);
    const float rate = scale < scaleTarget ? kGrowRate : kShrinkRate;
    scale = Mathf::Lerp(scale, scaleTarget, dt * rate);
    Presentation::Get().SetFeverCounter(GrowthFraction(scale));
}

void StringCharacter::BlendRun(float dt) {
    if (runBlend < kMinRunBlend) runBlend = kMinRunBlend;
    runBlend = Mathf::Lerp(runBlend, 1.0f - Mathf::Clamp01(health), dt * kRunBlendRate);
    if (myAnimator) myAnimator->SetFloat(kBlend, runBlend);
}

void StringCharacter::GrowUpperBody() {
    // Arms and head thicken with growth once it passes kUpperBodyFrom (the parts' scale is in hundredths).
    const float f = Mathf::InverseLerp(kUpperBodyFrom, maxScaleReachingTime, scale);
    const Vector3 growth(kUpperBodyGrowthXZ * f, kUpperBodyGrowthY * f, kUpperBodyGrowthXZ * f);
    for (int i = 6; i < kPartCount; ++i) {
        if (StringPart* part = Part(i)) part->transform().SetLocalScale(_partsOriginalScale[static_cast<size_t>(i)] + growth);
    }
}

void StringCharacter::ApplyBodyScale() {
    const float s = kBodyScale + additionalScale + maxScale * GrowthFraction(scale);
    transform().SetLocalScale(Vector3(s, s, s));
}

void StringCharacter::UpdateParts(float percent) {
    if (isFinalRun) {
        FinalRollParts(percent);
        return;
    }
    for (const Ref<StringPart>& p : stringParts) {
        if (StringPart* part = p.get()) part->FillAmount(part->fillMultiplier);
    }
    UpdateAnimation();
}

void StringCharacter::UpdateAnimation() {
    if (!HasBody()) return;
    const auto dead = [this](int i) { const StringPart* p = Part(i); return p != nullptr && p->isDead; };
    const auto released = [this](int i) { const StringPart* p = Part(i); return p != nullptr && p->boneReleased; };
    const bool left = dead(0), right = dead(1);
    const bool noHands = dead(6) && dead(7);
    const bool bothLegs = left && right;
    const bool oneLeg = left != right;
    damage = bothLegs ? kNoLegsDamage : (oneLeg ? kOneLegDamage : 0.0f);
    if (myAnimator) {
        myAnimator->SetBool(kFullBody, !left && !right);
        myAnimator->SetBool(kOneLegInjuried, oneLeg);
        myAnimator->SetBool(kNoLegs, bothLegs);
        myAnimator->SetBool(kNoHands, noHands);
    }
    if (!isOnBike) return;
    const bool legsGone = released(0) && released(1);
    const bool handsGone = released(6) && released(7);
    if (legsGone || handsGone) GetRidOfBike(true);
}

float StringCharacter::MultiPartsHealth() const {
    if (stringParts.empty()) return 0.0f;
    float sum = 0.0f;
    for (const Ref<StringPart>& p : stringParts) {
        const StringPart* part = p.get();
        if (part != nullptr && !part->isDismounted) sum += part->fillMultiplier;
    }
    return sum / static_cast<float>(stringParts.size());
}

void StringCharacter::Collapse() {
    // Both loss checks of one frame can find the string gone; the level is lost once.
    if (_collapsed) return;
    _collapsed = true;
    isPlaying = false;
    Freeze(false);
    if (GameManager::agent != nullptr) GameManager::agent->Lost();
    gameOver = true;
    FallBones();
}

void StringCharacter::Freeze(bool updateHealth) {
    if (myRigidbody) myRigidbody->isKinematic = true;
    if (follower) follower->followSpeed = 0.0f;
    if (!updateHealth) return;
    health = 0.0f;
    DismountString();
}

// ---- Healing, growth and the parts' settings -------------------------------------------------------

void StringCharacter::HealParts() {
    if (!HasBody()) return;
    // Each yarn heals one slot: the scan stops at the first damaged one.
    if (HealSlot(10, true)) return;
    if (HealSlot(5, true)) return;
    if (HealPair(8, 9)) return;
    if (HealPair(6, 7)) return;
    if (HealSlot(4, true)) return;
    if (HealPair(2, 3)) return;
    if (HealPair(0, 1)) return;
    SendSurplusYarnToBike();
}

bool StringCharacter::HealSlot(int index, bool shouldKillTweens) {
    StringPart* part = Part(index);
    if (part == nullptr || !part->NeedsHeal()) return false;
    part->StopHealthDecrease(shouldKillTweens, kHealDuration);
    return true;
}

bool StringCharacter::HealPair(int first, int second) {
    // The pair shares its decay id, so the first heal's cancel covers the second part too.
    const bool a = HealSlot(first, true);
    const bool b = HealSlot(second, false);
    return a || b;
}

void StringCharacter::SetStringThikness(float thickness) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetStringTickness(thickness, true);
    }
    if (InGroupB()) UpdateBikeThickness();
}

float StringCharacter::ThicknessFor(float growth) const { return kThinnest + kThicknessGrowth * GrowthFraction(growth); }

void StringCharacter::DecressScale() { scaleTarget = std::max(scaleTarget - kTearGrowthLoss, 0.0f); }

void StringCharacter::SetStringEmission(bool status, bool /*forceStop*/) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetEmitting(status);
    }
}

void StringCharacter::SetStringEmissionRate(float rate) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetEmissionRate(rate);
    }
}

void StringCharacter::ForceRestoreAll() {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ForceRestore();
    }
}

// ---- Each physics step -----------------------------------------------------------------------------

void StringCharacter::_FixedUpdate() {
    if (gameOver) return;
    const float dt = Time::deltaTime();
    ApplyPendingSteer(dt);
    LandAfterLaunch();
    DecaySteering(dt);
    if (isFinalRun) CarryFollowerInRoll(dt);

    Transform& t = transform();
    t.Translate(Vector3(_xMovement * kSidewaysSpeed * dt, 0.0f, 0.0f), Space::Self);
    float y0 = t.localPosition().y;
    UpdateForwardSpeed(dt, y0);

    // The limits of the previous step hold this step; the rays set the next step's.
    const float x = Mathf::Clamp(t.localPosition().x, minX, maxX);
    CheckForWalls();
    if (isFinish && !isFinalRun) {
        const Vector3 local = t.localPosition();
        t.SetLocalPosition(Vector3(x, local.y, local.z));
    } else {
        t.SetLocalPosition(Vector3(x, y0, 0.0f));
        if (isFinalRun) RollingStep(dt);
        Face(dt);
    }
    if (isSwinging) HangingStep();
}

// A finger moves all through a frame, and the physics steps that follow it stand for the same stretch
// of time. A frame shorter than two steps is followed by one step (now and then two): that step applies
// its travel whole, as each frame's own addition to the steering. A longer frame's travel is shared out
// evenly over a frame's length of steps. Applied whole at the first step, the travel of a long frame
// would mostly ease away before the runner had moved on it, and beyond the steering limit it would be
// lost: a slow phone would steer less for the same finger.
void StringCharacter::ApplyPendingSteer(float dt) {
    if (!_hasPendingSteer) return;
    if (_pendingSteerSpan < 2.0f * dt) {
        _xMovement = _pendingInOneStep ? _steerAfterPending : Mathf::Clamp(_xMovement + _pendingSteer, -movementDamp, movementDamp);
        _hasPendingSteer = false;
        _pendingSteer = 0.0f;
        _pendingSteerSpan = 0.0f;
        return;
    }
    const float share = _pendingSteer * dt / _pendingSteerSpan;
    _xMovement = Mathf::Clamp(_xMovement + share, -movementDamp, movementDamp);
    _pendingSteer -= share;
    _pendingSteerSpan -= dt;
    _pendingInOneStep = false;
}

void StringCharacter::LandAfterLaunch() {
    if (waitForGround && pauseRunning && isGrounded()) {
        waitForGround = false;
        pauseRunning = false;
    }
}

void StringCharacter::DecaySteering(float dt) {
    const float x = transform().localPosition().x;
    if (!pauseRunning && !isFinalRun) {
        // Well outside the lane (pushed by a wall) the steer is dropped at once.
        if (x > minX - kSteerMargin && x < maxX + kSteerMargin) {
            _xMovement = Mathf::Lerp(_xMovement, 0.0f, dt * kSteerDecayRate);
        } else {
            _xMovement = 0.0f;
        }
    } else if (x > minX - kPausedSteerMargin && x < maxX + kPausedSteerMargin) {
        _xMovement = Mathf::Lerp(_xMovement, 0.0f, dt * kPausedSteerDecayRate);
    }
}

void StringCharacter::UpdateForwardSpeed(float dt, float& y0) {
    SplineFollower* f = follower.get();
    if (f == nullptr) return;
    float v = f->followSpeed;
    if (pauseRunning || isFinish) {
        v = 0.0f;
    } else if (isFever) {
        v = isOnBike ? Mathf::Lerp(v, BikeTargetSpeed(), dt * kBikeRate) : Mathf::Lerp(v, kFeverSpeed, dt * kFeverRate);
        Presentation::Get().SetSpeedLines(kFeverSpeedLines);
    } else if (isOnBike && isPlaying) {
        Presentation::Get().SetSpeedLines(kBikeSpeedLines);
        v = Mathf::Lerp(v, BikeTargetSpeed(), dt * kBikeRate);
        // The bike never sinks below the path; the height noted for this step follows.
        if (transform().localPosition().y < 0.0f) {
            const Vector3 p = transform().localPosition();
            transform().SetLocalPosition(Vector3(p.x, 0.0f, p.z));
            y0 = 0.0f;
        }
    } else if (isPlaying && transform().forward().y < kSlopeDip) {
        if (myAnimator && !myAnimator->GetBool(kSliding)) {
            myAnimator->SetBool(kSliding, true);
            isSliding = true;
        }
        v = Mathf::Lerp(v, kSlidingSpeed, dt * kSlidingRate);
    } else if (isPlaying) {
        if (myAnimator && myAnimator->GetBool(kSliding)) {
            myAnimator->SetBool(kSliding, false);
            isSliding = false;
        }
        // Growth pays only with both legs: the whole bonus from two thirds of full growth.
        const float bonus = damage == 0.0f
                                ? kGrowthSpeedBonus * Mathf::InverseLerp(0.0f, maxScaleReachingTime / kGrowthBonusShare, scale)
                                : 0.0f;
        v = Mathf::Lerp(v, (_initialSpeed - damage) + bonus, dt * kRunRate);
    }
    f->followSpeed = v;
}

void StringCharacter::Face(float dt) {
    if (!isPlaying || isFinalRun) return;
    Transform& t = transform();
    if (!isSwinging) {
        // The runner turns toward where it steers; less when sliding or riding.
        const float c = (isSliding || isOnBike) ? kFaceTurnSlidingOrBike : kFaceTurn;
        const Quaternion look = Quaternion::LookRotation(Vector3(c * _xMovement, 0.0f, kSteerAhead));
        t.SetLocalRotation(Quaternion::Slerp(t.localRotation(), look, dt * kFaceRate));
    } else {
        t.SetLocalRotation(Quaternion::Slerp(t.localRotation(), Quaternion::identity(), dt * kFaceRate));
    }
}

void StringCharacter::CheckForWalls() {
    if (isSwinging && pauseRunning && hangPoint && swingRopeLenght > 0.0f) {
        // The lane widens as the runner swings under the hang point.
        const float d = std::abs(transform().position().z - hangPoint->transform().position().z);
        const float f = (swingRopeLenght - d) / swingRopeLenght;
        maxX = kSwingLaneHalfWidth + kSwingLaneWidening * f;
        minX = -maxX;
        return;
    }
    const Transform* parent = transform().parent();
    const Vector3 right = follower ? follower->transform().right() : transform().right();
    const Vector3 origin = transform().position() + Vector3::up() * kWallRayLift;
    const auto localX = [parent](const Vector3& world) {
        return parent != nullptr ? parent->InverseTransformPoint(world).x : world.x;
    };
    RaycastHit hit;
    maxX = Physics::Raycast(origin, right, kWallRayLength, _wallMask, hit) ? localX(hit.point) - kWallGap : kLaneHalfWidth;
    minX = Physics::Raycast(origin, -right, kWallRayLength, _wallMask, hit) ? localX(hit.point) + kWallGap : -kLaneHalfWidth;
    if (isFinalRun) {
        minX = -kRollLaneHalfWidth;
        maxX = kRollLaneHalfWidth;
    }
}

bool StringCharacter::isGrounded() const {
    const Transform& t = transform();
    const Vector3 down = pushPoint ? Vector3(-pushPoint->transform().up()) : Vector3(-t.up());
    return Physics::Raycast(t.position() + t.up() * kGroundRayLift, down, kGroundRayLength, _groundMask);
}

bool StringCharacter::IsInRange() const {
    const float x = transform().localPosition().x;
    return minX + kInRangeMargin < x && x < maxX - kInRangeMargin;
}

// ---- Helpers ---------------------------------------------------------------------------------------

StringPart* StringCharacter::Part(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= stringParts.size()) return nullptr;
    return stringParts[static_cast<size_t>(index)].get();
}

float StringCharacter::GrowthFraction(float value) const { return Mathf::InverseLerp(0.0f, maxScaleReachingTime, value); }
