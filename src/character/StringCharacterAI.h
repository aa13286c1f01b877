#pragma once
#include "body/BodyOwner.h"
#include "platform/math/Vector3.h"
#include <array>
#include <memory>
#include <vector>

class Animator;
class CapsuleCollider;
class Collider;
class Colorizer;
class Rigidbody;
class Slider;
class SplineFollower;
class StringPart;

// The race opponent: a runner of the same eleven-part body that rides its own follower on the level's
// path and steers itself. It keeps the player's runner's rules for speed, growth, the drawing of its
// parts, its animation states, swings and jump pads, but it reads no touch: every changePositionRate
// seconds it picks a lane position (toward the nearest yarn, away from the nearest obstacle, back to the
// middle otherwise) and eases toward it. It never loses the level by itself and earns no score; the
// only way it ends a level is by touching "Race Finish" before the player, which loses the level.
//
// GlobalUpdateManager calls _Update each frame and _FixedUpdate each physics step right after the
// player's, also on levels without a race: both return at once unless the opponent's object is active.
// Its contacts are heard on its object, which owns the rigid body, as the runner's are.
//
// Units: world units and seconds of scaled time; lane positions in its follower's local x.
class StringCharacterAI final : public BodyOwner {
public:
    static constexpr int kPartCount = 11;
    static constexpr int kYarnLayer = 12;
    static constexpr float kBaseSpeed = 10.39f;    // the runner's base speed, units/s
    static constexpr float kStartSpeed = 9.0f;     // follow speed at the start of the run
    static constexpr float kLaneHalfWidth = 2.7f;
    static constexpr float kFallDepth = -0.5f;     // local y below which an airborne opponent has fallen off
    static constexpr float kBodyScale = 0.74f;
    static constexpr float kSenseRadius = 7.0f;    // the steering looks this far round the opponent
    static constexpr float kDodgeDistance = 2.0f;  // an obstacle nearer than this is dodged
    static constexpr int kProbeCount = 10;         // dodge probes at lateral offsets 5, 4, … −4
    static constexpr float kLaneRate = 5.0f;       // the lateral ease toward xPosition, per second

    // Animator parameters the opponent's own steps set (the others are the runner's).
    static constexpr const char* kClimbing = "Climbing";
    static constexpr const char* kSliding = "Sliding";
    static constexpr const char* kIsGrounded = "isGrounded";
    static constexpr const char* kGiantTarget = "Giant Target";

    // One dodge probe: where it was cast from and whether it met the ground (kept for the editor's aid).
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };

    // Scene settings, as the runner's (the same template builds both bodies).
    std::vector<Ref<StringPart>> stringParts;     // the eleven parts, indices 0–10 (bottom to top)
    std::vector<Ref<StringPart>> swingRopeParts;  // the part that becomes the rope of a swing (entry 0)
    Ref<Animator> myAnimator;
    Ref<Rigidbody> myRigidbody;
    Ref<CapsuleCollider> characterCollider;
    Ref<SplineFollower> follower;
    Ref<GameObject> pushPoint;  // its up axis, reversed, is the direction of the ground test
    float maxScaleReachingTime = 3.0f;
    float maxScale = 0.45f;
    float movementDamp = 7.0f;
    float health = 1.0f;
    bool shouldDie = true;
    // Its own.
    Ref<Slider> mySlider;             // the opponent's progress bar on the race HUD
    float changePositionRate = 0.15f;  // s between two steering decisions (0: every frame)
    bool isFinalJump = false;         // nothing sets it; while true the health easing and the fall check pause

    // State (the runner's meanings).
    float scaleTarget = 0.0f;
    float scale = 0.0f;
    float runBlend = 0.0f;
    float damage = 0.0f;
    float _initialSpeed = 0.0f;
    int _scoreMultiplier = 0;  // read at the start like the runner's; the opponent scores nothing
    float _xMovement = 0.0f;   // nothing raises it: the opponent steers through xPosition
    float minX = -kLaneHalfWidth;
    float maxX = kLaneHalfWidth;
    bool isPlaying = false;
    bool gameOver = false;
    bool pauseRunning = false;
    bool isFinish = false;    // declared like the runner's; nothing of the opponent sets it
    bool isFinalRun = false;  // likewise
    bool isSliding = false;
    bool isClimbing = false;
    bool startedSwing = false;  // once set it stays: the opponent swings at most once a run
    bool isSwinging = false;
    bool createdRope = false;   // the rope was thrown
    float swingRopeLenght = 0.0f;
    float swingLandPoint = 0.0f;  // path percent where the swing ends
    float swingTime = 0.0f;       // s the swing's travel lasts
    Ref<GameObject> hangPoint;
    float healthTarget = 1.0f;           // health eases toward it; nothing changes it
    float lastChangedPosition = 0.0f;    // game time the next steering decision is due
    float xPosition = 0.0f;              // lane position the opponent moves toward
    std::array<Ray, kProbeCount> rays{};  // the last dodge's probes
    int frameSteps = 0;  // frames in which the frame step ran past its checks

    // The start control's: the race begins for the opponent too (only on a race level).
    void StartPlaying();
    void _Update();
    void _FixedUpdate();
    // The steering decision: its progress bar, then the lane position for the nearest thing ahead.
    void HandleAI();
    void DecideWhenDue();  // HandleAI once changePositionRate seconds have passed since the last one

    void DismountString();
    void UpdateParts(float percent);
    void UpdateAnimation();
    bool isGrounded() const;
    float MultiPartsHealth() const;
    // The runner's scan (10, 5, 8+9, 6+7, 4, 2+3, 0+1); each heal of a part also runs a second 0.5 s
    // tween of its fill to 1.
    void HealParts();
    void SetStringThikness(float thickness);
    void DecressScale() override;
    void GetRidOfBike(bool /*destroyStrings*/) override {}  // the opponent never rides
    void Freeze(bool updateHealth);
    void FallBones();
    void PauseRunning() { pauseRunning = true; }
    void UnpauseRunning() { pauseRunning = false; }
    void SetStringEmission(bool status, bool forceStop = false);
    void SetStringEmissionRate(float rate);
    void CheckForWalls();
    void Shine(bool /*isDown*/) {}  // the opponent has no shine

    // Swinging and jump pads (StringCharacterAISwing.cpp): the runner's, less the motorcycle, the camera
    // and the speed lines.
    void Swing(float landPoint, float swingTime, Transform* hangP);
    void ThrowSwingRope();
    void StartSwinging();
    void PropulsateAt(const Vector3& position, float targetPercent, float time);

protected:
    void Awake() override;  // part scales, thickness, rebuilds, masks, the colourizer
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    StringPart* Part(int index) const;
    bool HasBody() const { return stringParts.size() == kPartCount; }
    bool Awakened() const;  // its object, and every object above it, is active
    float GrowthFraction(float value) const;
    float ThicknessFor(float growth) const;
    void ForceRestoreAll();
    bool HealSlot(int index, bool shouldKillTweens);
    bool HealPair(int first, int second);
    float LocalXOf(const Vector3& world) const;  // in the opponent's parent's space
    void Dodge(const Collider& obstacle);
    void Die();
    void UpdateForwardSpeed(float dt);
    void Face(float dt);
    void HangingStep();
    void EndSwing();
    void SetUpAxis(const Vector3& up);

    // Contacts.
    void TakeColor(GameObject& pickup);
    void CollectYarn(GameObject& yarn);
    void CollectSuperRope(GameObject& rope);
    void HitBrickWall(GameObject& wall);
    void EnterSwingTrigger(GameObject& trigger);
    void LaunchFromJumpZone(Collider& zone);
    void EnterRaceFinish();

    Ref<Colorizer> _colorizer;
    Ref<Collider> _launchZone;  // the zone of the launch under way: the body's other volumes entering it are the same contact
    std::array<Vector3, kPartCount> _partsOriginalScale{};
    std::vector<Collider*> _nearby;  // reused by every steering decision
    int _groundMask = 0;   // "Ground" and "Ramp"
    int _wallMask = 0;     // "Split Wall" and "Ramp"
    int _senseMask = 0;    // "Obstacle", "Default" and "Yarn"
    int _probeMask = 0;    // "Obstacle" and "Ground"
    int _groundLayer = -1;
};
