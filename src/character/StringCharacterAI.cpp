// The race opponent's set-up, start, frame and physics steps, its steering decision, its body and its
// contacts. Swings and jump pads are in StringCharacterAISwing.cpp.
#include "StringCharacterAI.h"
#include "body/Colorizer.h"
#include "body/StringPart.h"
#include "body/SwingRope.h"
#include "flow/GameManager.h"
#include "flow/Presentation.h"
#include "flow/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TransformTweens.h"
#include "platform/spline/SplineFollower.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include <algorithm>

namespace {
// The runner's rules (StringCharacter.cpp), which the opponent shares.
constexpr float kSpeedUpgradeLevels = 40.0f;
// Raising this divisor weakens the opponent: at 1.5 a stored speed level of 30 counts as 20 of the
// 40 levels.
constexpr float kOpponentUpgradeShare = 1.5f;  // the opponent counts its speed upgrade at 1 / 1.5
constexpr float kPartScaleMargin = 1.05f;
constexpr float kThinnest = 0.13f;
constexpr float kThicknessGrowth = 0.1f;
constexpr float kMaxHealth = 1.5f;
constexpr float kGrowRate = 12.0f;
constexpr float kShrinkRate = 2.0f;
constexpr float kMinRunBlend = 0.01f;
constexpr float kRunBlendRate = 10.0f;
constexpr float kUpperBodyFrom = 0.5f;
constexpr float kUpperBodyGrowthXZ = 0.0035f;
constexpr float kUpperBodyGrowthY = 0.001f;
constexpr float kOneLegDamage = 1.0f;
constexpr float kNoLegsDamage = 1.5f;
constexpr float kHealDuration = 0.5f;
constexpr float kSteerDecayRate = 15.0f;
constexpr float kPausedSteerDecayRate = 20.0f;
constexpr float kPausedSteerMargin = 0.3f;
constexpr float kSlopeDip = -0.2f;
constexpr float kSlidingSpeed = 18.0f;
constexpr float kSlidingRate = 22.0f;
constexpr float kRunRate = 3.0f;
constexpr float kGrowthSpeedBonus = 3.0f;
constexpr float kGrowthBonusShare = 1.5f;
constexpr float kSteerAhead = 16.0f;
constexpr float kFaceRate = 10.0f;
constexpr float kWallRayLift = 0.5f;
constexpr float kWallRayLength = 20.0f;
constexpr float kWallGap = 0.5f;
constexpr float kSwingLaneHalfWidth = 3.0f;
constexpr float kSwingLaneWidening = 10.0f;
constexpr float kGroundRayLift = 2.5f;
constexpr float kGroundRayLength = 3.5f;
constexpr float kYarnGrowth = 0.1f;
constexpr float kSuperRopeGrowth = 0.075f;
constexpr float kBrickWallGrowthLoss = 0.25f;

// The opponent's own.
constexpr float kHealthFallTime = 1.25f;  // health eases down at Δt / 1.25 …
constexpr float kHealthRiseRate = 1.5f;   // … and up at Δt × 1.5
constexpr float kLaneEdge = 0.001f;       // the lane position stays this far inside the limits
constexpr float kBehindAllowance = -0.5f; // things up to half a unit behind still count
constexpr float kNoCandidate = 1000.0f;
constexpr float kProbeLift = 2.0f;
constexpr float kProbeLength = 100.0f;
constexpr float kRaceFinishSide = 1.0f;   // local x where the opponent stands at the finish
constexpr float kRaceFinishYaw = 180.0f;
constexpr float kRaceFinishTurnTime = 0.5f;
constexpr const char* kDance = "dance";
constexpr const char* kCry = "cry";
constexpr const char* kBlend = "Blend";
constexpr const char* kFullBody = "Full Body";
constexpr const char* kOneLegInjuried = "One Leg Injuried";
constexpr const char* kNoLegs = "No Legs";
constexpr const char* kNoHands = "No Hands";
}  // namespace

// ---- Set-up and start ------------------------------------------------------------------------------

void StringCharacterAI::Awake() {
    // Slots from 6 up keep their authored scale divided by 1.05 as a fixed base. DismountString
    // adds growth to this base each frame, so the array must be filled before the first frame
    // step, and running this twice would shrink the parts twice.
    for (int i = 6; i < kPartCount; ++i) {
        if (StringPart* part = Part(i)) {
            _partsOriginalScale[static_cast<size_t>(i)] = part->transform().localScale() / kPartScaleMargin;
            part->transform().SetLocalScale(_partsOriginalScale[static_cast<size_t>(i)]);
        }
    }
    SetStringThikness(ThicknessFor(scale));
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ForceRebuild();
    }
    _colorizer = GetComponent<Colorizer>();
    _groundMask = LayerMask::GetMask({"Ground", "Ramp"});
    // Ramps are in both the ground and the wall mask, so a ramp can carry the opponent and can
    // also narrow its lane from the side.
    _wallMask = LayerMask::GetMask({"Split Wall", "Ramp"});
    _senseMask = LayerMask::GetMask({"Obstacle", "Default", "Yarn"});
    // Obstacles are in the probe mask so that a probe stops on them. Dodge then compares the hit
    // with _groundLayer to tell a blocked lane from a free one.
    _probeMask = LayerMask::GetMask({"Obstacle", "Ground"});
    _groundLayer = LayerMask::NameToLayer("Ground");
    _nearby.reserve(64);
}

bool StringCharacterAI::Awakened() const { return gameObject().activeInHierarchy(); }

void StringCharacterAI::StartPlaying() {
    // Only a race wakes the opponent's follower, the top of its hierarchy.
    Transform* top = const_cast<Transform&>(transform()).root();
    // A second call while running changes nothing, and gameOver keeps an opponent that fell or
    // finished from being started again.
    if (top == nullptr || !top->gameObject().activeSelf() || !Awakened() || isPlaying || gameOver) return;
    isPlaying = true;
    const int speedLevel = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    // The level is divided by 1.5 before it is placed on the 0 to 40 scale: level 30 becomes 20,
    // which gives 0.5 on top of kBaseSpeed, and the full bonus of 1 needs level 60.
    _initialSpeed = kBaseSpeed + Mathf::InverseLerp(0.0f, kSpeedUpgradeLevels, static_cast<float>(speedLevel) / kOpponentUpgradeShare);
    _scoreMultiplier = PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT);
    if (myAnimator) {
        myAnimator->updateMode = AnimatorUpdateMode::AnimatePhysics;
        myAnimator->applyRootMotion = true;
    }
    // The body is handed to physics only while it runs; Die, Freeze and EnterRaceFinish make it
    // kinematic again.
    if (myRigidbody) myRigidbody->isKinematic = false;
    if (SplineFollower* f = follower.get()) {
        // This is only the opening speed. From the next physics step UpdateForwardSpeed eases it
        // towards the running speed built on _initialSpeed.
        f->followSpeed = kStartSpeed;
        f->follow = true;
    }
    // Its progress bar fills in the colour it picked, as its icon is tinted.
    const Colorizer* colorizer = _colorizer.get();
    const Slider* slider = mySlider.get();
    if (colorizer != nullptr && colorizer->isAI && slider != nullptr && slider->fillRect) {
        if (auto* fill = slider->fillRect->GetComponent<Image>()) fill->color = colorizer->myIconColor;
    }
}

// ---- Each frame ------------------------------------------------------------------------------------

void StringCharacterAI::_Update() {
    // The frame step settles health and size first, then checks for a fall, then picks a lane. It
    // only chooses xPosition; the sideways move itself is made in _FixedUpdate.
    if (!Awakened() || !isPlaying) return;
    ++frameSteps;
    DismountString();
    const bool grounded = isGrounded();
    // Being low is not enough to die: the opponent must also be off the ground and not in a pause,
    // the final jump or the final run, where it may leave the road on purpose.
    if (!grounded && !pauseRunning && !isFinalJump && !isFinalRun && !gameOver && isPlaying &&
        transform().localPosition().y < kFallDepth) {
        Die();
    }
    // A long frame leaves the decision to _FixedUpdate. Both paths go through the same timer, so
    // they cannot decide twice within one interval.
    if (!Time::isLongFrame()) DecideWhenDue();
    // While climbing, the grounded flag keeps its last value instead of following the ground ray.
    if (!isClimbing && myAnimator) myAnimator->SetBool(kIsGrounded, grounded);
}

// A decision every changePositionRate seconds: in the frame update, or in the physics steps of a long
// frame, so that a slow frame does not leave the opponent fewer looks at the road (and the race easier).
void StringCharacterAI::DecideWhenDue() {
    if (Time::time() <= lastChangedPosition) return;
    HandleAI();
    lastChangedPosition = Time::time() + changePositionRate;
}

// Eases health, growth and the run blend, then applies them to the parts and the body. With health
// at zero the easing is skipped, but parts and scale are still written, which Freeze relies on.
void StringCharacterAI::DismountString() {
    const float dt = Time::deltaTime();
    if (health > 0.0f && !isFinalJump && !isFinalRun) {
        // The two directions have different rates: with a step of 0.02 s, health covers 0.016 of
        // the gap when falling and 0.03 when rising.
        const float rate = health > healthTarget ? dt / kHealthFallTime : dt * kHealthRiseRate;
        health = Mathf::Lerp(health, healthTarget, rate);
    }
    if (health > 0.0f) {
        // Pickups add to scaleTarget without an upper limit, so it is held here to
        // maxScaleReachingTime before the scale eases towards it.
        scaleTarget = Mathf::Clamp(scaleTarget, 0.0f, maxScaleReachingTime);
        // Growth shows much faster than loss: in a 0.02 s step the scale closes 0.24 of the gap
        // upwards but only 0.04 downwards.
        scale = Mathf::Lerp(scale, scaleTarget, dt * (scale < scaleTarget ? kGrowRate : kShrinkRate));
        Presentation::Get().SetFeverCounter(GrowthFraction(scale));
        if (health > kMaxHealth) health = kMaxHealth;
        if (runBlend < kMinRunBlend) runBlend = kMinRunBlend;
        // Health may go up to 1.5, so it is clamped to 1 first; otherwise the blend target would
        // turn negative. Full health aims at 0, health 0.25 at 0.75.
        runBlend = Mathf::Lerp(runBlend, 1.0f - Mathf::Clamp01(health), dt * kRunBlendRate);
        if (myAnimator) myAnimator->SetFloat(kBlend, runBlend);
    }
    // No collapse and no win from here: the opponent's string running out only slows it.
    UpdateParts(health);
    // The upper body starts to thicken only once the scale passes 0.5, and reaches its full extra
    // size at maxScaleReachingTime.
    const float f = Mathf::InverseLerp(kUpperBodyFrom, maxScaleReachingTime, scale);
    const Vector3 growth(kUpperBodyGrowthXZ * f, kUpperBodyGrowthY * f, kUpperBodyGrowthXZ * f);
    for (int i = 6; i < kPartCount; ++i) {
        // The growth is added to the stored base, not to the current scale, so repeated frames do
        // not pile it up.
        if (StringPart* part = Part(i)) part->transform().SetLocalScale(_partsOriginalScale[static_cast<size_t>(i)] + growth);
    }
    const float s = kBodyScale + maxScale * GrowthFraction(scale);
    transform().SetLocalScale(Vector3(s, s, s));
    if (myAnimator) myAnimator->SetFloat(kGiantTarget, GrowthFraction(scale));
    // Unless shouldDie is set, health is put back to full at the end of the step, so each new step
    // eases away from 1 and a low value never builds up over frames.
    if (!shouldDie) health = 1.0f;
}

// The percentage is ignored: each part is filled by its own fillMultiplier, and the dead flags are
// then turned into animation states and speed damage.
void StringCharacterAI::UpdateParts(float /*percent*/) {
    for (const Ref<StringPart>& p : stringParts) {
        if (StringPart* part = p.get()) part->FillAmount(part->fillMultiplier);
    }
    UpdateAnimation();
}

void StringCharacterAI::UpdateAnimation() {
    if (!HasBody()) return;
    // An empty slot counts as not dead, so a missing part does not trigger an injury state.
    const auto dead = [this](int i) { const StringPart* p = Part(i); return p != nullptr && p->isDead; };
    const bool left = dead(0), right = dead(1);
    const bool bothLegs = left && right;
    const bool oneLeg = left != right;
    // Set before the animator check, because UpdateForwardSpeed subtracts damage from the running
    // speed even when there is no animator.
    damage = bothLegs ? kNoLegsDamage : (oneLeg ? kOneLegDamage : 0.0f);
    if (!myAnimator) return;
    // The three leg states exclude one another: exactly one of full body, one leg and no legs is
    // true after these calls.
    myAnimator->SetBool(kFullBody, !left && !right);
    myAnimator->SetBool(kOneLegInjuried, oneLeg);
    myAnimator->SetBool(kNoLegs, bothLegs);
    myAnimator->SetBool(kNoHands, dead(6) && dead(7));
}

// Finds the nearest sensed collider that is not behind, and turns it into a target lane in
// xPosition: towards pickups, away from obstacles, to the middle for other things. When nothing is
// found the last lane is kept.
void StringCharacterAI::HandleAI() {
    const Transform& t = transform();
    // The bar shows the complement of the follower's position: percent 0.25 sets it to 0.75.
    if (Slider* slider = mySlider.get(); slider != nullptr && follower) slider->SetValue(static_cast<float>(1.0 - follower->percent()));

    const Vector3 at = t.position();
    _nearby.clear();
    Physics::OverlapSphere(at, kSenseRadius, _senseMask, _nearby);
    const Transform* top = const_cast<Transform&>(t).root();
    // The root's forward is used because Face turns the body itself, and a turned body would shift
    // what counts as ahead.
    const Vector3 ahead = top != nullptr ? top->forward() : t.forward();
    Collider* target = nullptr;
    float nearest = kNoCandidate;
    for (Collider* c : _nearby) {
        if (c == nullptr) continue;
        const Vector3 offset = c->transform().position() - at;
        // The dot product measures distance along the road direction, so an object far to the side
        // but level with the opponent still counts.
        if (Vector3::Dot(offset, ahead) <= kBehindAllowance) continue;
        // Distance runs to the object's own position, not to its surface, so a wide object can
        // lose to a small one whose centre is closer.
        const float d = offset.magnitude();
        if (d < nearest) {
            nearest = d;
            target = c;
        }
    }
    if (target == nullptr) return;

    GameObject& go = target->gameObject();
    if (go.CompareTag("Super Rope")) {
        // The rope's parent gives the lane when there is one; the rope's own position is the
        // fallback.
        const Transform* holder = go.transform().parent();
        xPosition = LocalXOf(holder != nullptr ? holder->position() : go.transform().position());
    } else if (go.CompareTag("Obstacle")) {
        Dodge(*target);
    } else if (go.layer == kYarnLayer) {
        xPosition = LocalXOf(go.transform().position());
    } else {
        xPosition = 0.0f;
    }
}

// Moves the target lane only when the obstacle's nearest point is within kDodgeDistance; farther
// obstacles leave xPosition as it was.
void StringCharacterAI::Dodge(const Collider& obstacle) {
    const Transform& t = transform();
    const Vector3 at = t.position();
    const Vector3 p = obstacle.ClosestPoint(at);
    const float gap = Vector3(at - p).magnitude();
    if (gap > kDodgeDistance) return;
    const Transform* top = const_cast<Transform&>(t).root();
    const Vector3 ahead = top != nullptr ? top->forward() : t.forward();
    // Ten lanes probed straight down, level with the obstacle: the ground farthest from it wins.
    Vector3 chosen;  // the world origin when no probe finds ground
    float farthest = 0.0f;
    for (int k = 0; k < kProbeCount; ++k) {
        // The offsets start at 5 to the right and step down by 1, so ten probes end at 4 to the
        // left.
        const float o = static_cast<float>(5 - k);
        // Each ray starts 2 units up and is moved ahead by the gap, so it tests the ground beside
        // the obstacle rather than under the opponent.
        const Vector3 origin = at + t.right() * o + t.up() * kProbeLift + ahead * gap;
        const Vector3 down = -t.up();
        rays[static_cast<size_t>(k)] = {origin, down};
        RaycastHit hit;
        if (!Physics::Raycast(origin, down, kProbeLength, _probeMask, hit) || hit.collider == nullptr) continue;
        // A probe that lands on an obstacle is a blocked lane and is dropped.
        if (hit.collider->gameObject().layer != _groundLayer) continue;
        const float d = Vector3(hit.point - p).magnitude();
        // The strict comparison keeps the first of two equal distances. With the obstacle point
        // straight ahead on flat road, offset 5 beats offset -4 and the opponent goes right.
        if (d > farthest) {
            farthest = d;
            chosen = hit.point;
        }
    }
    xPosition = LocalXOf(chosen);
}

// Converts a world point into the parent's space, the space in which xPosition, minX and maxX are
// compared with the local position. Without a parent, world x is used.
float StringCharacterAI::LocalXOf(const Vector3& world) const {
    const Transform* parent = transform().parent();
    return parent != nullptr ? parent->InverseTransformPoint(world).x : world.x;
}

// Ends the run after a fall. The speed is zeroed here because gameOver makes _FixedUpdate return
// before UpdateForwardSpeed could do it.
void StringCharacterAI::Die() {
    if (myAnimator) myAnimator->SetEnabled(false);
    if (myRigidbody) myRigidbody->isKinematic = true;
    gameOver = true;
    isPlaying = false;
    if (follower) follower->followSpeed = 0.0f;
    SetStringEmission(false);
}

// ---- Each physics step -----------------------------------------------------------------------------

void StringCharacterAI::_FixedUpdate() {
    // Each step moves towards the chosen lane, sets the speed, refreshes the lane limits and then
    // faces or hangs. Finishing or falling stops all of it through gameOver.
    if (!Awakened() || gameOver) return;
    if (isPlaying && Time::isLongFrame()) DecideWhenDue();
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const float x0 = t.localPosition().x;
    if (pauseRunning) {
        // In a pause the steering fades within limits widened by 0.3 on each side. Beyond that it
        // is left unchanged, whereas a running opponent outside its limits has it cut to zero.
        if (x0 > minX - kPausedSteerMargin && x0 < maxX + kPausedSteerMargin) _xMovement = Mathf::Lerp(_xMovement, 0.0f, dt * kPausedSteerDecayRate);
    } else if (x0 > minX && x0 < maxX) {
        _xMovement = Mathf::Lerp(_xMovement, 0.0f, dt * kSteerDecayRate);
    } else {
        _xMovement = 0.0f;
    }

    // Dodge and the pickups may choose a lane beyond the walls, so the target is brought inside
    // the limits here. The small margin keeps it strictly inside, as the steering test above
    // requires.
    xPosition = Mathf::Clamp(xPosition, minX + kLaneEdge, maxX - kLaneEdge);
    if (isPlaying) {
        Vector3 local = t.localPosition();
        // The share of the gap covered is capped at 1, so a long step lands on the lane instead of
        // overshooting it.
        local.x += (xPosition - local.x) * Mathf::Clamp(dt * kLaneRate, 0.0f, 1.0f);
        t.SetLocalPosition(local);
    }
    const float y0 = t.localPosition().y;
    UpdateForwardSpeed(dt);

    // This uses the limits from the previous step; CheckForWalls below sets those for the next
    // one.
    const float x = Mathf::Clamp(t.localPosition().x, minX + kLaneEdge, maxX - kLaneEdge);
    CheckForWalls();
    // Writes the limited x, keeps the height and pins local z to 0, so that forward travel comes
    // from the follower alone. Between reaching the finish and the final run the position is left
    // alone.
    if (!(isFinish && !isFinalRun)) t.SetLocalPosition(Vector3(x, y0, 0.0f));
    if (!isSwinging && !isFinalRun && isPlaying) Face(dt);
    if (isSwinging) HangingStep();
}

// Chooses among standing, sliding and running. Pauses and the finish stop at once, while the other
// two ease towards their speed.
void StringCharacterAI::UpdateForwardSpeed(float dt) {
    SplineFollower* f = follower.get();
    if (f == nullptr) return;
    float v = f->followSpeed;
    if (pauseRunning || isFinish) {
        v = 0.0f;
    } else if (transform().forward().y < kSlopeDip) {
        // Sliding begins when the forward direction dips below -0.2, about 11.5 degrees downhill.
        // The animator's own flag is checked so that the state is written only on a change.
        if (myAnimator && !myAnimator->GetBool(kSliding)) {
            myAnimator->SetBool(kSliding, true);
            isSliding = true;
        }
        // Sliding takes hold quickly: a 0.02 s step closes 0.44 of the gap to 18, against 0.06
        // when running.
        v = Mathf::Lerp(v, kSlidingSpeed, dt * kSlidingRate);
    } else {
        if (myAnimator && myAnimator->GetBool(kSliding)) {
            myAnimator->SetBool(kSliding, false);
            isSliding = false;
        }
        // Growth adds up to 3 units of speed, in full at two thirds of maxScaleReachingTime, but
        // only with both legs sound. One lost leg costs the whole bonus and another 1 unit.
        const float bonus = damage == 0.0f
                                ? kGrowthSpeedBonus * Mathf::InverseLerp(0.0f, maxScaleReachingTime / kGrowthBonusShare, scale)
                                : 0.0f;
        v = Mathf::Lerp(v, (_initialSpeed - damage) + bonus, dt * kRunRate);
    }
    f->followSpeed = v;
}

void StringCharacterAI::Face(float dt) {
    Transform& t = transform();
    // Looks at a point 16 units ahead and _xMovement to the side: a steering value of 4 turns the
    // body about 14 degrees, and as steering fades it faces straight ahead again.
    const Quaternion look = Quaternion::LookRotation(Vector3(_xMovement, 0.0f, kSteerAhead));
    t.SetLocalRotation(Quaternion::Slerp(t.localRotation(), look, dt * kFaceRate));
}

// Sets minX and maxX for the next physics step, either from the swing or from side rays to the
// walls.
void StringCharacterAI::CheckForWalls() {
    if (isSwinging && pauseRunning && hangPoint && swingRopeLenght > 0.0f) {
        const float d = std::abs(transform().position().z - hangPoint->transform().position().z);
        // The lane is widest under the hang point. With a rope length of 10 and a distance of 4, f
        // is 0.6 and the limits are 9 and -9; at the full rope length they narrow to 3.
        const float f = (swingRopeLenght - d) / swingRopeLenght;
        maxX = kSwingLaneHalfWidth + kSwingLaneWidening * f;
        minX = -maxX;
        return;
    }
    // The follower's right is preferred because the body's own right swings with its steering.
    const Vector3 right = follower ? follower->transform().right() : transform().right();
    const Vector3 origin = transform().position() + Vector3::up() * kWallRayLift;
    RaycastHit hit;
    // A wall at local x 4 gives a limit of 3.5; without a wall within 20 units the normal lane
    // width applies.
    maxX = Physics::Raycast(origin, right, kWallRayLength, _wallMask, hit) ? LocalXOf(hit.point) - kWallGap : kLaneHalfWidth;
    minX = Physics::Raycast(origin, -right, kWallRayLength, _wallMask, hit) ? LocalXOf(hit.point) + kWallGap : -kLaneHalfWidth;
}

bool StringCharacterAI::isGrounded() const {
    const Transform& t = transform();
    const Vector3 down = pushPoint ? Vector3(-pushPoint->transform().up()) : Vector3(-t.up());
    // The ray starts 2.5 units above the body and is 3.5 long, so ground up to about 1 unit below
    // still counts when the body and the push point share the same up.
    return Physics::Raycast(t.position() + t.up() * kGroundRayLift, down, kGroundRayLength, _groundMask);
}

// ---- The body --------------------------------------------------------------------------------------

float StringCharacterAI::MultiPartsHealth() const {
    if (stringParts.empty()) return 0.0f;
    float sum = 0.0f;
    for (const Ref<StringPart>& p : stringParts) {
        const StringPart* part = p.get();
        if (part != nullptr && !part->isDismounted) sum += part->fillMultiplier;
    }
    return sum / static_cast<float>(stringParts.size());
}

// One pickup repairs one step: the first slot or pair that needs healing is healed and the rest
// wait. Slots 0 and 1, the legs, come last.
void StringCharacterAI::HealParts() {
    if (!HasBody()) return;
    if (HealSlot(10, true)) return;
    if (HealSlot(5, true)) return;
    if (HealPair(8, 9)) return;
    if (HealPair(6, 7)) return;
    if (HealSlot(4, true)) return;
    if (HealPair(2, 3)) return;
    HealPair(0, 1);
}

// Returns false for an empty slot or one that needs no healing, which lets HealParts move on to
// the next. The tween's functions hold the raw part pointer, which is why it is linked to the
// part's game object.
bool StringCharacterAI::HealSlot(int index, bool shouldKillTweens) {
    StringPart* part = Part(index);
    if (part == nullptr || !part->NeedsHeal()) return false;
    part->StopHealthDecrease(shouldKillTweens, kHealDuration);
    // A second heal to the same end, as the opponent's heal has always run: it changes nothing but
    // which of the two tweens writes last.
    Tweens::To([part] { return part->fillMultiplier; }, [part](float v) { part->fillMultiplier = v; }, 1.0f, kHealDuration)
        .SetLink(part->gameObject().handle());
    return true;
}

bool StringCharacterAI::HealPair(int first, int second) {
    // Both results are stored before they are combined; putting the calls straight into the or
    // would skip the second part whenever the first was healed.
    const bool a = HealSlot(first, true);
    const bool b = HealSlot(second, true);
    return a || b;
}

void StringCharacterAI::SetStringThikness(float thickness) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetStringTickness(thickness, false);
    }
}

// Lowers only the target, never below zero; the visible size follows in DismountString.
void StringCharacterAI::DecressScale() { scaleTarget = std::max(scaleTarget - kTearGrowthLoss, 0.0f); }

void StringCharacterAI::Freeze(bool updateHealth) {
    if (myRigidbody) myRigidbody->isKinematic = true;
    // Without a pause, a finish or gameOver, the next physics step eases the speed up again.
    if (follower) follower->followSpeed = 0.0f;
    if (!updateHealth) return;
    // Health goes to zero and the step runs at once, so parts and body are refreshed without
    // easing; it then restores health to 1 unless shouldDie is set.
    health = 0.0f;
    DismountString();
}

void StringCharacterAI::FallBones() {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ReleaseBone();
    }
}

void StringCharacterAI::SetStringEmission(bool status, bool /*forceStop*/) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetEmitting(status);
    }
}

void StringCharacterAI::SetStringEmissionRate(float rate) {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->SetEmissionRate(rate);
    }
}

void StringCharacterAI::ForceRestoreAll() {
    for (const Ref<StringPart>& part : stringParts) {
        if (part) part->ForceRestore();
    }
}

StringPart* StringCharacterAI::Part(int index) const {
    // The negative test comes before the cast, which would turn -1 into a huge index. Callers get
    // null for a bad index as well as for an empty slot.
    if (index < 0 || static_cast<size_t>(index) >= stringParts.size()) return nullptr;
    return stringParts[static_cast<size_t>(index)].get();
}

float StringCharacterAI::GrowthFraction(float value) const { return Mathf::InverseLerp(0.0f, maxScaleReachingTime, value); }

// Thickness runs from 0.13 with no growth to 0.23 at full growth; half growth gives 0.18.
float StringCharacterAI::ThicknessFor(float growth) const { return kThinnest + kThicknessGrowth * GrowthFraction(growth); }

// ---- Contacts --------------------------------------------------------------------------------------

void StringCharacterAI::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    // The checks are independent, so one object can set off several of them, for example a
    // yarn-layer object that also carries a tag.
    GameObject& go = other->gameObject();
    // Pickups and zones count also before the start; only the race finish waits for the run.
    if (go.layer == kYarnLayer) CollectYarn(go);
    if (go.CompareTag("Super Rope")) CollectSuperRope(go);
    if (go.CompareTag("BrickWall")) HitBrickWall(go);
    if (go.CompareTag("Jump Zone")) LaunchFromJumpZone(*other);
    // startedSwing keeps further swing triggers from starting a new swing during the current one.
    if (go.CompareTag("Swing Trigger") && !startedSwing) EnterSwingTrigger(go);
    if (go.CompareTag("Race Finish") && isPlaying) EnterRaceFinish();
}

void StringCharacterAI::OnTriggerExit(Collider* other) {
    if (other != nullptr && other->gameObject().CompareTag("Wall Zone")) Presentation::Get().SetWallCamera(false);
}

void StringCharacterAI::TakeColor(GameObject& pickup) {
    Colorizer* colorizer = _colorizer.get();
    const MeshRenderer* renderer = pickup.GetComponentInChildren<MeshRenderer>();
    // Without a colourizer, a renderer or a material the colour is skipped, but the caller still
    // heals and grows the opponent.
    if (colorizer == nullptr || renderer == nullptr || !renderer->sharedMaterial()) return;
    const Color c = renderer->sharedMaterial()->GetColor(Material::kBaseColor);
    // The opponent's colourizer keeps its one colour; the take-over is the runner's call all the same.
    if (health < 1.0f) {
        colorizer->ReplaceColor(c, health);
    } else {
        colorizer->InsertColor(c);
    }
}

void StringCharacterAI::CollectYarn(GameObject& yarn) {
    TakeColor(yarn);
    HealParts();
    scaleTarget += kYarnGrowth;
    // Thickness follows the raised target at once, while the body's size eases towards it over the
    // next frames.
    SetStringThikness(ThicknessFor(scaleTarget));
    yarn.SetActive(false);
}

void StringCharacterAI::CollectSuperRope(GameObject& rope) {
    TakeColor(rope);
    SetStringThikness(ThicknessFor(scaleTarget));
    HealParts();
    SetStringThikness(ThicknessFor(scaleTarget));
    // The growth is added after the thickness has been set, so unlike with yarn the strings keep
    // the thickness of the growth before this rope.
    scaleTarget += kSuperRopeGrowth;
    rope.SetActive(false);
}

void StringCharacterAI::HitBrickWall(GameObject& wall) {
    // Clearing the tag makes a wall count once: a later contact no longer matches and takes no
    // more growth.
    wall.tag = "Untagged";
    scaleTarget = std::max(scaleTarget - kBrickWallGrowthLoss, 0.0f);
}

void StringCharacterAI::EnterSwingTrigger(GameObject& trigger) {
    const SwingRope* rope = trigger.GetComponentInParent<SwingRope>();
    if (rope == nullptr) return;
    // The hang point may be missing; Swing then receives null in its place.
    GameObject* hang = rope->hangPoint.get();
    Swing(rope->landingPoint, rope->swingTime, hang != nullptr ? &hang->transform() : nullptr);
}

void StringCharacterAI::EnterRaceFinish() {
    GameManager* game = GameManager::agent;
    // These flags stop the frame and physics steps, so nothing below is overwritten by them, and a
    // second finish contact is ignored.
    gameOver = true;
    isPlaying = false;
    ForceRestoreAll();
    pauseRunning = true;
    Transform& t = transform();
    const auto turn = [&t] {
        // Only the yaw is turned, to 180 degrees; the other two angles keep their current values.
        const Vector3 euler = t.eulerAngles();
        TransformTweens::Rotate(t, Vector3(euler.x, kRaceFinishYaw, euler.z), kRaceFinishTurnTime);
    };
    turn();
    if (myAnimator) myAnimator->applyRootMotion = false;
    if (myRigidbody) myRigidbody->isKinematic = true;
    // The place is set while the parent is still there, so it means 1 unit to the side in the
    // parent's space. Detaching afterwards keeps that world position; the other order would put
    // the opponent near the world origin.
    t.SetLocalPosition(Vector3(kRaceFinishSide, 0.0f, 0.0f));
    t.SetParent(nullptr, true);
    SetStringEmission(false);
    if (game != nullptr && game->finishedRaceFirst) {
        // The player was first and has won; the opponent only shows it.
        turn();
        if (myAnimator) myAnimator->SetTrigger(kCry);
    } else {
        if (myAnimator) myAnimator->SetTrigger(kDance);
        if (game != nullptr) {
            game->Lost();
            // Marks the race as taken, so whoever checks the flag later finds that first place is
            // gone.
            game->finishedRaceFirst = true;
        }
    }
    SetStringEmission(false);
}
