#include "StringCharacter.h"
#include "RunnerHooks.h"
#include "body/BodyHooks.h"
#include "body/Colorizer.h"
#include "body/HealthListner.h"
#include "body/StringPart.h"
#include "body/SwingRope.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TransformTweens.h"
#include "platform/spline/SplineFollower.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "services/ABTestManager.h"
#include "track/BonusBox.h"
#include "track/CollectableHat.h"
#include "ui/CameraMovement.h"
#include "ui/UIManager.h"
#include <algorithm>

namespace {
constexpr float kThinnest = 0.13f;        // yarn thickness of an ungrown body
constexpr float kThicknessGrowth = 0.1f;  // added at full growth
constexpr float kYarnGrowth = 0.1f;
constexpr float kSuperRopeGrowth = 0.075f;
constexpr float kTearGrowthLoss = 0.2f;
constexpr float kBrickWallGrowthLoss = 0.25f;
constexpr float kBodyScale = 0.74f;       // the runner's local scale before growth
constexpr float kMaxHealth = 1.5f;
constexpr float kFeverSpeed = 15.0f;
constexpr float kSlidingSpeed = 18.0f;
constexpr float kGrowthSpeedBonus = 3.0f;  // units/s at two thirds of full growth, with both legs
constexpr float kSlopeDip = -0.2f;         // forward y below which the runner slides
constexpr float kWallRayLength = 20.0f;
constexpr float kWallGap = 0.5f;           // the lane stops this far from a wall
constexpr float kFinalRollLane = 6.0f;
constexpr float kGroundRayLift = 2.5f;
constexpr float kGroundRayLength = 3.5f;
constexpr float kSteerAhead = 16.0f;       // the facing looks this far ahead of the sideways steer

constexpr float kRollGrowthFull = 3.2f;    // growth that earns the roll's whole growth share
constexpr float kRollShare = 120.0f;       // roll units from full growth, and again from a whole body
constexpr float kRollBase = 40.0f;         // roll units of a bare, ungrown runner
constexpr float kRollFullBall = 260.0f;    // a roll score from which the ball starts at its largest
constexpr float kBallSwellTime = 0.5f;     // s the ball takes to swell at the roll start
constexpr float kShineFrom = 1.6f;         // the shine band's start above the runner's feet, units
constexpr float kShineTo = -3.61f;
constexpr float kShineOff = -10000.0f;     // "_ShinePos" far below the body: no band
constexpr float kOfferThickness = 0.135f;

void Impacts(int strength) {
    if (const auto& impact = RunnerHooks::Get().impact) impact(strength);
}

void SpeedLines(float amount) {
    if (const auto& lines = RunnerHooks::Get().setSpeedLines) lines(amount);
}
}  // namespace

// ---- Set-up and the start of the run ---------------------------------------------------------------

void StringCharacter::Awake() {
    Calibrate();
    isFever = false;
    for (int i = 6; i < kPartCount; ++i) {
        if (StringPart* part = Part(i)) {
            _partsOriginalScale[static_cast<size_t>(i)] = part->transform().localScale() / 1.05f;
            part->transform().SetLocalScale(_partsOriginalScale[static_cast<size_t>(i)]);
        }
    }
    _colorizer = GetComponent<Colorizer>();
    if (InGroupB()) TakeBike();
    SetStringThikness(kThinnest + kThicknessGrowth * GrowthFraction(scale));
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ForceRebuild();
    }
    _groundMask = LayerMask::GetMask({"Ground", "Ramp"});
    _wallMask = LayerMask::GetMask({"Split Wall", "Ramp"});

    // The body's listeners reach the runner through these.
    BodyHooks& body = BodyHooks::Get();
    body.decressScale = [](StringCharacter& runner) { runner.DecressScale(); };
    body.getRidOfBike = [](StringCharacter& runner, bool destroyStrings) { runner.GetRidOfBike(destroyStrings); };
}

void StringCharacter::Calibrate() {
    const Vector2 screen = Input::screenSize();
    screenSize = std::max(screen.x, screen.y);
}

void StringCharacter::StartPlaying() {
    if (isPlaying) return;
    isPlaying = true;
    Physics::SetGravity(Vector3(0.0f, -26.9f, 0.0f));
    const int speedLevel = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    _initialSpeed = kBaseSpeed + Mathf::InverseLerp(0.0f, 40.0f, static_cast<float>(speedLevel));
    _scoreMultiplier = PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT);
    if (myAnimator) myAnimator->updateMode = AnimatorUpdateMode::AnimatePhysics;
    if (myRigidbody) myRigidbody->isKinematic = false;
    if (SplineFollower* f = follower.get()) {
        f->followSpeed = kStartSpeed;
        f->follow = true;
    }
    if (UIManager::agent != nullptr) UIManager::agent->SetScreen(ScreenType::Gameplay);
    if (GameManager::agent != nullptr) GameManager::agent->ReportGameStarted();
    if (myAnimator) {
        if (isOnBike) {
            myAnimator->SetTrigger(kGetOnBike);
        } else {
            myAnimator->applyRootMotion = true;
        }
    }
}

void StringCharacter::StartWithMoto() {}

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
    if (!Input::GetMouseButton(0) || Input::touchCount() == 0 || screenSize <= 0.0f) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase != TouchPhase::Moved) return;
    if (isFinalRun) sensivity = 520.0f;
    _xMovement = Mathf::Clamp(_xMovement + touch.deltaPosition.x / screenSize * sensivity, -movementDamp, movementDamp);
}

void StringCharacter::CheckFallOff(bool grounded) {
    if (grounded || startedSwing || isFinalRun || gameOver || !isPlaying) return;
    if (transform().localPosition().y < kFallDepth) Die();
}

void StringCharacter::ShowLevelProgress() {
    // Runners travel the path from percent 1 toward 0, so the bar fills as the level proceeds.
    if (isFinish || UIManager::agent == nullptr || !follower) return;
    UIManager::agent->SetSlider(SliderType::LevelSlider, static_cast<float>(1.0 - follower->percent()));
}

void StringCharacter::ScrollFeverPattern() {
    // The fever pattern stays fixed in the world while the runner moves.
    if (!isFever || !characterMaterial) return;
    const Vector3 p = transform().position();
    characterMaterial->SetVector("_Offset", Vector4(-p.x, -p.y, 0.0f, 0.0f));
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
    GrowUpperBody();
    ApplyBodyScale();
    if (myAnimator) myAnimator->SetFloat(kGiantTarget, GrowthFraction(scale));
    if (!shouldDie) health = 1.0f;
}

void StringCharacter::GrowTowardTarget(float dt) {
    scaleTarget = Mathf::Clamp(scaleTarget, 0.0f, maxScaleReachingTime);
    // Growing is quick, shrinking slow.
    const float rate = scale < scaleTarget ? 12.0f : 2.0f;
    scale = Mathf::Lerp(scale, scaleTarget, dt * rate);
    if (UIManager::agent != nullptr) UIManager::agent->SetFeverCounter(GrowthFraction(scale));
}

void StringCharacter::BlendRun(float dt) {
    if (runBlend < 0.01f) runBlend = 0.01f;
    runBlend = Mathf::Lerp(runBlend, 1.0f - Mathf::Clamp01(health), dt * 10.0f);
    if (myAnimator) myAnimator->SetFloat(kBlend, runBlend);
}

void StringCharacter::GrowUpperBody() {
    // Arms and head thicken with growth once it passes 0.5 (the parts' scale is in hundredths).
    const float f = Mathf::InverseLerp(0.5f, maxScaleReachingTime, scale);
    const Vector3 growth(0.0035f * f, 0.001f * f, 0.0035f * f);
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
    damage = bothLegs ? 1.5f : (oneLeg ? 1.0f : 0.0f);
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

void StringCharacter::FallBones() {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ReleaseBone();
    }
}

void StringCharacter::Die() {
    if (myAnimator) myAnimator->SetTrigger(kDead);
    gameOver = true;
    isPlaying = false;
    if (follower) follower->followSpeed = 0.0f;
    if (GameManager::agent != nullptr) GameManager::agent->Lost();
    SetStringEmission(false);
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
    if (part == nullptr || !part->isDead) return false;
    part->StopHealthDecrease(shouldKillTweens, kHealDuration);
    return true;
}

bool StringCharacter::HealPair(int first, int second) {
    // The pair shares its decay id, so the first heal's cancel covers the second part too.
    const bool a = HealSlot(first, true);
    const bool b = HealSlot(second, false);
    return a || b;
}

void StringCharacter::SendSurplusYarnToBike() {
    if (scaleTarget < 0.5f * maxScaleReachingTime || !InGroupB()) return;
    if (!isOnBike && !startedSwing && !isFinalRun && !shouldBeFinalRun) GetOnBike();
    if (isFinalRun) HideBike();
    if (!startedSwing) ChargeBike();
}

bool StringCharacter::InGroupB() const {
    return ABTestManager::agent != nullptr && ABTestManager::agent->controlGroup == ABTestGroup::B;
}

void StringCharacter::SetStringThikness(float thickness) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetStringTickness(thickness, true);
    }
    if (InGroupB()) UpdateBikeThickness();
}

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
    LandAfterLaunch();
    DecaySteering(dt);
    if (isFinalRun && follower) follower->transform().Translate(Vector3(0.0f, 0.0f, 30.0f * dt), Space::World);

    Transform& t = transform();
    t.Translate(Vector3(_xMovement * 1.5f * dt, 0.0f, 0.0f), Space::Self);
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
        if (x > minX - 0.2f && x < maxX + 0.2f) {
            _xMovement = Mathf::Lerp(_xMovement, 0.0f, dt * 15.0f);
        } else {
            _xMovement = 0.0f;
        }
    } else if (x > minX - 0.3f && x < maxX + 0.3f) {
        _xMovement = Mathf::Lerp(_xMovement, 0.0f, dt * 20.0f);
    }
}

void StringCharacter::UpdateForwardSpeed(float dt, float& y0) {
    SplineFollower* f = follower.get();
    if (f == nullptr) return;
    float v = f->followSpeed;
    const auto speedLines = SpeedLines;
    if (pauseRunning || isFinish) {
        v = 0.0f;
    } else if (isFever) {
        v = isOnBike ? Mathf::Lerp(v, 20.0f + 4.0f * BikeHealth(), dt * 2.0f) : Mathf::Lerp(v, kFeverSpeed, dt * 15.0f);
        speedLines(20.0f);
    } else if (isOnBike && isPlaying) {
        speedLines(1.0f);
        v = Mathf::Lerp(v, 20.0f + 4.0f * BikeHealth(), dt * 2.0f);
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
        v = Mathf::Lerp(v, kSlidingSpeed, dt * 22.0f);
    } else if (isPlaying) {
        if (myAnimator && myAnimator->GetBool(kSliding)) {
            myAnimator->SetBool(kSliding, false);
            isSliding = false;
        }
        // Growth pays only with both legs: full bonus at two thirds of full growth.
        const float bonus = damage == 0.0f ? kGrowthSpeedBonus * Mathf::InverseLerp(0.0f, maxScaleReachingTime / 1.5f, scale) : 0.0f;
        v = Mathf::Lerp(v, (_initialSpeed - damage) + bonus, dt * 3.0f);
    }
    f->followSpeed = v;
}

void StringCharacter::Face(float dt) {
    if (!isPlaying || isFinalRun) return;
    Transform& t = transform();
    if (!isSwinging) {
        // The runner turns toward where it steers; less when sliding or riding.
        const float c = (isSliding || isOnBike) ? 1.0f : 2.5f;
        const Quaternion look = Quaternion::LookRotation(Vector3(c * _xMovement, 0.0f, kSteerAhead));
        t.SetLocalRotation(Quaternion::Slerp(t.localRotation(), look, dt * 10.0f));
    } else {
        t.SetLocalRotation(Quaternion::Slerp(t.localRotation(), Quaternion::identity(), dt * 10.0f));
    }
}

void StringCharacter::CheckForWalls() {
    if (isSwinging && pauseRunning && hangPoint && swingRopeLenght > 0.0f) {
        // The lane widens from ±3 up to ±13 as the runner swings under the hang point.
        const float d = std::abs(transform().position().z - hangPoint->transform().position().z);
        const float f = (swingRopeLenght - d) / swingRopeLenght;
        maxX = 3.0f + 10.0f * f;
        minX = -3.0f - 10.0f * f;
        return;
    }
    const Transform* parent = transform().parent();
    const Vector3 right = follower ? follower->transform().right() : transform().right();
    const Vector3 origin = transform().position() + Vector3::up() * 0.5f;
    const auto localX = [parent](const Vector3& world) {
        return parent != nullptr ? parent->InverseTransformPoint(world).x : world.x;
    };
    RaycastHit hit;
    maxX = Physics::Raycast(origin, right, kWallRayLength, _wallMask, hit) ? localX(hit.point) - kWallGap : kLaneHalfWidth;
    minX = Physics::Raycast(origin, -right, kWallRayLength, _wallMask, hit) ? localX(hit.point) + kWallGap : -kLaneHalfWidth;
    if (isFinalRun) {
        minX = -kFinalRollLane;
        maxX = kFinalRollLane;
    }
}

bool StringCharacter::isGrounded() const {
    const Transform& t = transform();
    const Vector3 down = pushPoint ? Vector3(-pushPoint->transform().up()) : Vector3(-t.up());
    return Physics::Raycast(t.position() + t.up() * kGroundRayLift, down, kGroundRayLength, _groundMask);
}

bool StringCharacter::IsInRange() const {
    const float x = transform().localPosition().x;
    return minX + 0.1f < x && x < maxX - 0.1f;
}

// ---- Contacts --------------------------------------------------------------------------------------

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
    if (UIManager::agent != nullptr) {
        const Vector3 at = textPoint ? textPoint->transform().position() : transform().position();
        UIManager::agent->CreateScreenText(at, _scoreMultiplier);
    }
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
    SetStringThikness(kThinnest + kThicknessGrowth * GrowthFraction(scaleTarget));
    AwardScore();
    yarn.SetActive(false);
    Impacts(RunnerHooks::kMedium);
}

void StringCharacter::CollectSuperRope(GameObject& rope) {
    AwardScore();
    TakeColor(rope);
    SetStringThikness(kThinnest + kThicknessGrowth * GrowthFraction(scaleTarget));
    HealParts();
    if (MultiPartsHealth() == 1.0f) Shine(false);
    SetStringThikness(kThinnest + kThicknessGrowth * GrowthFraction(scaleTarget));
    scaleTarget += kSuperRopeGrowth;
    rope.SetActive(false);
    Impacts(RunnerHooks::kMedium);
}

void StringCharacter::CollectGem(GameObject& gem) {
    const Vector3 at = gem.transform().position();
    if (UIManager::agent != nullptr) UIManager::agent->CreateScreenDiamond(at);
    if (const auto& fx = RunnerHooks::Get().collectedGemFX) fx(at);
    gem.SetActive(false);
    if (GameManager::agent != nullptr) GameManager::agent->AddScore(_scoreMultiplier);
    Impacts(RunnerHooks::kSelection);
}

void StringCharacter::CollectHat(GameObject& hat) {
    if (auto* collectable = hat.GetComponent<CollectableHat>()) collectable->CollectHat();
    Impacts(RunnerHooks::kMedium);
    ForceRestoreAll();  // the whole body is repaired at once
}

void StringCharacter::HitBrickWall(GameObject& wall) {
    wall.tag = "Untagged";  // a wall costs growth once, whichever of the runner's volumes touches it
    scaleTarget = scaleTarget - kBrickWallGrowthLoss <= 0.0f ? 0.0f : scaleTarget - kBrickWallGrowthLoss;
    Impacts(RunnerHooks::kHeavy);
}

void StringCharacter::EnterWallZone() {
    ++_wallZoneContacts;
    if (pauseRunning || isClimbing) return;
    if (const auto& camera = RunnerHooks::Get().setWallCamera) camera(true);
}

void StringCharacter::LeaveWallZone() {
    // The runner's volumes leave one by one; the camera goes back when the last has left.
    if (_wallZoneContacts > 0) --_wallZoneContacts;
    if (_wallZoneContacts > 0) return;
    if (const auto& camera = RunnerHooks::Get().setWallCamera) camera(false);
}

void StringCharacter::EnterSwingTrigger(GameObject& trigger) {
    const SwingRope* rope = trigger.GetComponentInParent<SwingRope>();
    if (rope == nullptr) return;
    GameObject* hang = rope->hangPoint.get();
    Swing(rope->landingPoint, rope->swingTime, hang != nullptr ? &hang->transform() : nullptr);
}

void StringCharacter::EnterRaceFinish(GameObject& finish) {
    GameManager* game = GameManager::agent;
    pauseRunning = true;
    if (follower) follower->SetEnabled(false);  // the runner stops travelling the path
    Transform& t = transform();
    if (game != nullptr && game->isBonusLevel) {
        t.SetLocalPosition(Vector3::zero());
    } else {
        if (const auto& camera = RunnerHooks::Get().finishRaceCamera) camera();
        t.SetLocalPosition(Vector3(-1.0f, 0.0f, 0.0f));
        ForceRestoreAll();
    }
    t.SetParent(nullptr, true);
    if (GlobalUpdateManager::agent != nullptr && GlobalUpdateManager::agent->_cameraMovement != nullptr) {
        GlobalUpdateManager::agent->_cameraMovement->SetEnabled(false);
    }
    if (myRigidbody) myRigidbody->isKinematic = true;
    const Vector3 euler = t.eulerAngles();
    TransformTweens::Rotate(t, Vector3(euler.x, 180.0f, euler.z), 0.5f);
    if (myAnimator) myAnimator->applyRootMotion = false;
    SetStringEmission(false);
    if (const auto& vibrate = RunnerHooks::Get().vibrate) vibrate();
    if (isOnBike) HideBike();

    if (game != nullptr && game->finishedRaceFirst) {
        // The opponent was first; its own contact has already lost the level.
        if (myAnimator) myAnimator->SetTrigger(kCry);
    } else {
        if (auto* box = finish.GetComponentInChildren<BonusBox>()) box->OpenBox();
        if (myAnimator) myAnimator->SetTrigger(kDance);
        if (game != nullptr) {
            if (game->isBonusLevel) {
                game->Win(260.0f, 200);
            } else {
                game->RaceFinish();
            }
        }
        if (const auto& blast = RunnerHooks::Get().gemBlast) blast(t.position() + Vector3::up() * 0.5f);
        SetStringEmission(false);
        if (game != nullptr) game->finishedRaceFirst = true;
    }
    gameOver = true;
    isPlaying = false;
}

// ---- Steps of the later work -----------------------------------------------------------------------

void StringCharacter::Swing(float /*landPoint*/, float /*swingTime*/, Transform* /*hangP*/) {}

void StringCharacter::PropulsateAt(const Vector3& /*position*/, float /*targetPercent*/, float /*time*/) {}

void StringCharacter::GetRidOfBike(bool /*destroyStrings*/) {}

// ---- Fever, shine and the finish look ---------------------------------------------------------------

void StringCharacter::FeverTime(float time) {
    isFever = true;
    ForceRestoreAll();
    if (myAnimator) myAnimator->SetBool(kIsFever, true);
    // Each fever ends at its own time, also when a later one is still running.
    const Ref<StringCharacter> self(this);
    Tweens::DelayedCall(time, [self] {
        if (self) self->EndFever();
    });
}

void StringCharacter::EndFever() {
    if (myAnimator) myAnimator->SetBool(kIsFever, false);
    isFever = false;
    SpeedLines(0.0f);
}

void StringCharacter::DisableFever() {
    if (myAnimator) myAnimator->SetBool(kIsFever, false);
    if (characterMaterial) characterMaterial->SetInt("_IsFever", 0);
    isFever = false;
    SpeedLines(0.0f);
}

void StringCharacter::Shine(bool isDown) {
    if (isDown) return;
    if (!isShining && !isOnBike && !partsGroups.empty()) {
        isShining = true;
        const float n = static_cast<float>(partsGroups.size());
        const Ref<StringCharacter> self(this);
        // A band of light sweeps down the body: "_ShinePos" is measured from the runner's feet.
        Tweens::Value(kShineFrom, kShineTo, 0.5f + 0.7f / n, [self](float v) {
                if (!self) return;
                Material* m = isFever ? self->feverMaterial.get() : self->characterMaterial.get();
                if (m != nullptr) m->SetFloat("_ShinePos", v - self->transform().position().y);
            })
            .OnComplete([self] {
                if (!self) return;
                self->isShining = false;
                if (self->characterMaterial) self->characterMaterial->SetFloat("_ShinePos", kShineOff);
                if (self->feverMaterial) self->feverMaterial->SetFloat("_ShinePos", kShineOff);
            });
        // The groups pulse one after another, there and back once.
        for (size_t i = 0; i < partsGroups.size(); ++i) {
            for (const Ref<StringPart>& p : partsGroups[i].groupParts) {
                StringPart* part = p.get();
                if (part == nullptr) continue;
                Transform& t = part->transform();
                TransformTweens::Scale(t, t.localScale() * 1.2f, 0.7f / n)
                    .SetLoops(2, LoopType::Yoyo)
                    .SetDelay(0.5f / n * static_cast<float>(i));
            }
        }
    }
    if (const auto& fx = RunnerHooks::Get().changedColorFX) fx(transform().position(), _myCurrentColor, &transform(), isFever);
}

void StringCharacter::EnableRagdoll() {
    if (scaled) return;
    SetStringEmissionRate(0.5f);
    if (const auto& light = RunnerHooks::Get().finalLight) light();
    Time::SetTimeScale(1.25f);
    scaled = true;
}

void StringCharacter::ReviveForOffer() {
    gameObject().SetActive(true);
    SetStringThikness(kOfferThickness);
    ForceRestoreAll();
    transform().SetLocalScale(Vector3(kBodyScale, kBodyScale, kBodyScale));
    if (myRigidbody) myRigidbody->isKinematic = true;
    if (myAnimator) {
        myAnimator->SetEnabled(true);
        myAnimator->SetFloat(kBlend, 0.0f);
        myAnimator->Play(kIdleRandom);
    }
}

void StringCharacter::Dance() {
    if (myAnimator) myAnimator->SetTrigger(kDance);
}

// ---- The final roll --------------------------------------------------------------------------------

void StringCharacter::StartFinalRoll() {
    if (const auto& powerUps = RunnerHooks::Get().disablePowerUps) {
        powerUps();
    } else {
        DisableFever();  // without a power-up controller, fever is the one power-up the runner ends itself
    }
    if (GameManager::agent != nullptr) GameManager::agent->EnableFinishObjects();
    if (isOnBike) GetRidOfBike(false);
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ForceReleaseBone();
    }

    isFinish = true;
    if (myAnimator) myAnimator->SetTrigger(kRoll);
    if (follower) follower->SetEnabled(false);  // from now on the roll moves the follower's object itself

    // Growth up to 3.2 and the string left each earn up to 120 units of roll on top of 40.
    finalRunScore = kRollShare * Mathf::InverseLerp(0.0f, kRollGrowthFull, scaleTarget) +
                    kRollShare * Mathf::InverseLerp(0.0f, 1.0f, MultiPartsHealth()) + kRollBase;
    jumpHealth = 1.0f;
    finalRunScaleTarget = scaleTarget;
    runTarget = transform().position().z + finalRunScore;
    const float followerZ = follower ? follower->transform().position().z : transform().position().z;
    jumpDistance = std::abs(runTarget - followerZ);

    KeepBallCollider();
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->forcedEmission = true;  // they trail loose string while they unwind
    }
    GetCurrentPartsToTear();
    shouldBeFinalRun = true;

    const Ref<StringCharacter> self(this);
    Tweens::DelayedCall(kRollStartDelay, [self] {
        if (self) self->BeginRoll();
    });
    if (const auto& camera = RunnerHooks::Get().rollCamera) camera(true);
}

void StringCharacter::KeepBallCollider() {
    // The ball is one collider: the first in the hierarchy (the runner's own object first) stays, with
    // one health listener; the capsule, the pickup volume and the bones' colliders go.
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren<Collider>(colliders, true);
    for (size_t i = 1; i < colliders.size(); ++i) Object::Destroy(colliders[i]);
    std::vector<HealthListner*> listeners;
    gameObject().GetComponentsInChildren<HealthListner>(listeners, true);
    for (size_t i = 1; i < listeners.size(); ++i) Object::Destroy(&listeners[i]->gameObject());
    if (!colliders.empty()) {
        colliders[0]->SetEnabled(true);
        _ball = dynamic_cast<SphereCollider*>(colliders[0]);
    }
    if (myRigidbody) myRigidbody->ResetCenterOfMass();
}

void StringCharacter::GetCurrentPartsToTear() {
    for (PartsGroup& group : partsGroups) {
        std::vector<Ref<StringPart>>& parts = group.groupParts;
        // A dead part with string left is healed and unwinds with its group; a spent one leaves it.
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [](const Ref<StringPart>& p) {
                                       StringPart* part = p.get();
                                       if (part == nullptr) return true;
                                       if (!part->isDead) return false;
                                       if (part->fillMultiplier > 0.0f) {
                                           part->StopHealthDecrease(true, kHealDuration);
                                           return false;
                                       }
                                       return true;
                                   }),
                    parts.end());
        if (!parts.empty()) currentGroupParts.push_back(group);
    }
}

void StringCharacter::BeginRoll() {
    isFinalRun = true;
    additionalS = finalRunScore >= kRollFullBall ? 1.5f : 0.5f + 0.5f * finalRunScore / kRollFullBall;
    const Ref<StringCharacter> self(this);
    Tweens::Value(0.0f, additionalS, kBallSwellTime, [self](float v) {
        if (self) self->additionalScale = v;
    });
    if (myAnimator) {
        myAnimator->Play(kInstantRoll);
        myAnimator->SetEnabled(false);
    }
    transform().SetLocalRotation(Quaternion::identity());
    // Rotation is free so that the ball can turn; the lane is kept by code.
    if (myRigidbody) myRigidbody->constraints = RigidbodyConstraints::FreezePositionX;
}

void StringCharacter::FinalRollFrameStep() {
    if (myRigidbody) SpeedLines(std::abs(myRigidbody->velocity().y) / 30.0f);
    DismountString();
    // The ball's health is the share of the roll still ahead; it shrinks as it unwinds.
    const float followerZ = follower ? follower->transform().position().z : transform().position().z;
    health = jumpDistance > 0.0f ? jumpHealth * std::abs(runTarget - followerZ) / jumpDistance : 0.0f;
    if (UIManager::agent != nullptr) UIManager::agent->SetSlider(SliderType::HealthBarSlider, health);
    scaleTarget = finalRunScaleTarget * health;
    additionalScale = health * additionalS;
    if (followerZ > runTarget) health = 0.0f;
}

void StringCharacter::FinalRollParts(float percent) {
    // Group i unwinds while percent falls from 1 − i/n to 1 − (i + 1)/n.
    const float n = static_cast<float>(currentGroupParts.size());
    for (size_t i = 0; i < currentGroupParts.size(); ++i) {
        const float from = 1.0f - static_cast<float>(i) / n;
        const float to = 1.0f - static_cast<float>(i + 1) / n;
        const float fill = 1.0f - Mathf::InverseLerp(from, to, percent);
        for (const Ref<StringPart>& p : currentGroupParts[i].groupParts) {
            if (StringPart* part = p.get()) part->FillAmount(fill);
        }
    }
}

void StringCharacter::FinalRollWin() {
    if (myRigidbody) myRigidbody->isKinematic = true;
    Time::SetTimeScale(1.0f);
    isFinalRun = false;
    if (GameManager::agent != nullptr) GameManager::agent->Win(std::abs(finalRunScore));
    gameOver = true;
    isPlaying = false;
    SetStringEmission(false);
}

void StringCharacter::RollingStep(float dt) {
    Transform& t = transform();
    const Bounds b = CalculateBounds();
    const Vector3 current = t.localPosition();
    // The ball keeps its height within its own half-height of the path and eases there.
    const float y = Mathf::Clamp(current.y, -b.extents.y, b.extents.y);
    const float k = Mathf::Clamp01(dt * 10.0f);
    const Vector3 target(current.x, y, 0.0f);
    t.SetLocalPosition(current + (target - current) * k);
    if (t.localPosition().y < -5.0f) t.SetLocalPosition(target);  // a ball that sank through is put back
    const Vector3 ballCentre = t.InverseTransformPoint(b.center);
    if (SphereCollider* ball = _ball.get()) ball->center = ballCentre;
    // Turn about the ball's centre, which stays where it is.
    const Quaternion turn = Quaternion::AngleAxis(kRollTurnSpeed * dt, Vector3::right());
    const Vector3 offset = t.position() - b.center;
    t.SetPositionAndRotation(b.center + turn * offset, turn * t.rotation());
    if (myRigidbody) myRigidbody->SetCenterOfMass(ballCentre);
}

Bounds StringCharacter::CalculateBounds() const {
    const auto meshBounds = [](const StringPart* part, Bounds& out) {
        const MeshRenderer* r = part != nullptr ? part->myRenderer.get() : nullptr;
        if (r == nullptr) return false;
        out = r->bounds();
        return true;
    };
    Bounds b(transform().position(), Vector3());
    meshBounds(Part(5), b);
    for (int i = 0; i < static_cast<int>(stringParts.size()); ++i) {
        const StringPart* part = Part(i);
        Bounds other;
        if (i != 5 && part != nullptr && part->FillAmount() > 0.0f && meshBounds(part, other)) b.Encapsulate(other);
    }
    return b;
}

void StringCharacter::HitBonusBox(GameObject& boxObject) {
    BonusBox* box = boxObject.GetComponent<BonusBox>();
    if (box == nullptr) return;
    const Vector3 at = transform().position();
    if (const auto& fx = RunnerHooks::Get().collectedWrongFX) fx(at, Colors::Blue, 100, 2.0f);
    isPlaying = false;
    isFinalRun = false;
    if (box->myReward == 100) {
        if (const auto& blast = RunnerHooks::Get().gemBlast) blast(at);
    }
    box->OpenBox();
    // The score is the share of the roll already done.
    if (GameManager::agent != nullptr) GameManager::agent->Win(finalRunScore * (1.0f - health), box->myReward);
    health = 0.0f;
    DismountString();
    gameObject().SetActive(false);
}

// ---- Helpers ---------------------------------------------------------------------------------------

StringPart* StringCharacter::Part(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= stringParts.size()) return nullptr;
    return stringParts[static_cast<size_t>(index)].get();
}

float StringCharacter::GrowthFraction(float value) const { return Mathf::InverseLerp(0.0f, maxScaleReachingTime, value); }
