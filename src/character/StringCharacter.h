#pragma once
#include "body/BodyOwner.h"
#include "flow/Colors.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"
#include <array>
#include <memory>
#include <vector>

class Animator;
class CapsuleCollider;
class Colorizer;
class Material;
class Rigidbody;
class SphereCollider;
class SplineFollower;
class StringMotocycle;
class StringPart;
class Transform;
struct Collision;

// The runner the player steers. A path follower carries it along the level's path at a follow speed
// set here every physics step; the runner's own object is a child of the follower's object and only
// moves sideways inside a lane (local x between minX and maxX), its height is left to physics and its
// local z is held at 0. Its body is eleven string parts, indices 0–10 from the bottom up in left/right
// pairs: 0 and 1 the legs, 6 and 7 the hands, 10 the head; the string left in them is its health.
//
// GlobalUpdateManager calls _Update each frame and _FixedUpdate each physics step, also while the
// runner is inactive; the runner has no other per-frame entry, so each step checks its own state.
// Its contacts are heard on its object, which owns the rigid body: the capsule, its trigger volume and
// every part's listener volume all report here. Screens, cameras, effects and vibration are reached
// through Presentation::Get() only.
//
// One class, its work in one source file per concern:
//   StringCharacter.cpp          set-up, the start of the run, the frame and physics steps (steering,
//                                forward speed, lane, facing, falling off), the string, growth, healing
//   StringCharacterContacts.cpp  every contact the runner reacts to: pickups, walls, zones, race finish
//   StringCharacterSwing.cpp     swinging on ropes and launches from jump pads
//   StringCharacterMoto.cpp      the motorcycle
//   StringCharacterFever.cpp     fever, shine, death, the finish look, the offer pose
//   StringCharacterRoll.cpp      the final roll after the run finish, and the bonus box that ends it
//
// Units: world units and seconds of scaled time; steering in lane units (see _xMovement).
class StringCharacter final : public BodyOwner {
public:
    static constexpr int kPartCount = 11;
    static constexpr int kYarnLayer = 12;          // yarn pickups sit on this layer, tested as a number
    static constexpr float kBaseSpeed = 10.39f;    // follow speed before the speed upgrade, units/s
    static constexpr float kStartSpeed = 9.0f;     // follow speed at the start of the run
    static constexpr float kLaneHalfWidth = 2.7f;  // lane limit without a wall beside the runner
    static constexpr float kFallDepth = -0.8f;     // local y below which an airborne runner has fallen off
    static constexpr float kHealDuration = 0.5f;   // s a yarn's heal takes to refill a part
    static constexpr float kSidewaysSpeed = 1.5f;  // units/s sideways per unit of _xMovement
    static constexpr float kBodyScale = 0.74f;     // the runner's local scale before growth
    static constexpr float kSensivity = 380.0f;    // steering gain while running (see sensivity)
    // Steering eases back to 0 at this rate (per second, smoothing rule) while running, and at the
    // paused rate while swinging, flying or rolling.
    static constexpr float kSteerDecayRate = 15.0f;
    static constexpr float kPausedSteerDecayRate = 20.0f;

    // Animator parameters, named as the runner's animator declares them.
    static constexpr const char* kBlend = "Blend";
    static constexpr const char* kFullBody = "Full Body";
    static constexpr const char* kOneLegInjuried = "One Leg Injuried";
    static constexpr const char* kNoLegs = "No Legs";
    static constexpr const char* kNoHands = "No Hands";
    static constexpr const char* kIsGrounded = "isGrounded";
    static constexpr const char* kSliding = "Sliding";
    static constexpr const char* kGiantTarget = "Giant Target";
    static constexpr const char* kTilt = "Tilt";
    static constexpr const char* kFallOffBike = "Fall off Bike";
    static constexpr const char* kGetOnBike = "Get On Bike";
    static constexpr const char* kIdleOnMoto = "Idle On Moto";
    static constexpr const char* kDoAWheelie = "Do A Wheelie";
    static constexpr const char* kEndTheWheelie = "End The Wheelie";
    static constexpr const char* kDead = "Dead";
    static constexpr const char* kDance = "dance";
    static constexpr const char* kCry = "cry";
    static constexpr const char* kRoll = "Roll";
    static constexpr const char* kInstantRoll = "Instant Roll";
    static constexpr const char* kIsFever = "isFever";
    static constexpr const char* kIdleRandom = "Idle random";

    // The final roll.
    static constexpr float kRollStartDelay = 0.25f;  // s from the run finish contact to the roll
    static constexpr float kRollSpeed = 30.0f;       // units/s the ball travels along world +z
    static constexpr float kRollTurnSpeed = 800.0f;  // degrees/s the ball turns about the world right axis
    static constexpr float kRollSensivity = 520.0f;  // steering gain in the roll
    static constexpr float kRollLaneHalfWidth = 6.0f;

    // Scene settings.
    std::vector<Ref<StringPart>> stringParts;  // the eleven parts, indices 0–10 (bottom to top)
    std::vector<PartsGroup> partsGroups;       // the body in groups, in order (shine, final roll)
    Ref<Animator> myAnimator;
    Ref<Rigidbody> myRigidbody;
    Ref<CapsuleCollider> characterCollider;  // the launch point of propulsion
    Ref<SplineFollower> follower;            // carries the runner; its follow speed is set here
    Ref<GameObject> pushPoint;               // its up axis, reversed, is the direction of the ground test
    Ref<GameObject> textPoint;               // where the score of a collected yarn appears
    std::shared_ptr<Material> characterMaterial;  // the body's normal material ("_Offset" in fever)
    std::shared_ptr<Material> feverMaterial;
    float maxScaleReachingTime = 3.0f;  // growth value at which the body counts as fully grown
    float maxScale = 0.45f;             // extra uniform scale at full growth
    float movementDamp = 7.0f;          // limit (±) of the steering value _xMovement
    // Runner health for the animation blend and the final roll; must start above 0 (0 or below loses
    // at once). Nothing lowers it during ordinary running: the parts' string is what counts. At most 1.5.
    float health = 1.0f;
    bool shouldDie = true;  // false: health is put back to 1 after every DismountString (a no-death test setting)

    // Running (StringCharacter.cpp). isFever and isInvincible are the body's (BodyOwner).
    float scaleTarget = 0.0f;      // growth target: raised by yarn, lowered by hits; clamped to [0, maxScaleReachingTime]
    float scale = 0.0f;            // current growth, eased toward scaleTarget each frame
    float additionalScale = 0.0f;  // extra uniform scale of the final roll
    float runBlend = 0.0f;         // smoothed animator "Blend"
    float damage = 0.0f;           // speed penalty of lost legs: 0, 1 (one leg) or 1.5 (both)
    float _initialSpeed = 0.0f;    // base running speed, units/s, set by StartPlaying
    int _scoreMultiplier = 0;      // score per collected yarn or gem, set by StartPlaying
    float _xMovement = 0.0f;       // steering: sideways speed in lane units (× kSidewaysSpeed), ±movementDamp
    float sensivity = kSensivity;  // steering gain per screen size of finger travel (kRollSensivity in the roll)
    // The steering value once the finger travel still waiting for the physics steps has been applied:
    // what _xMovement will be at the next step, before it eases. Readers between frames use it.
    float SteerIncludingPending() const;
    // The player's own share of the gain (the settings panel's STEERING, 0.5 to 2), for every runner.
    static inline float steeringScale = 1.0f;
    float screenSize = 0.0f;       // max(screen width, screen height) in pixels, set by Calibrate
    float minX = -kLaneHalfWidth;  // lane limits in the follower's local x, recomputed every physics step
    float maxX = kLaneHalfWidth;
    bool isPlaying = false;      // the run is on
    bool gameOver = false;       // the run has ended; the physics step does nothing
    bool pauseRunning = false;   // forward travel stopped (swing, launch, race finish)
    bool waitForGround = false;  // a launch ended; the next grounded physics step clears this and pauseRunning
    bool isFinish = false;       // crossed the run finish
    bool isSliding = false;      // running down a slope (mirrors the animator's "Sliding")
    bool isClimbing = false;     // no code sets it: keeps "isGrounded" and the wall camera alone

    // Swinging and launches (StringCharacterSwing.cpp).
    static constexpr const char* kSwing = "Swing";               // animator trigger: the swing clip
    static constexpr const char* kSwingEnded = "Swing Ended";    // animator trigger: back to running
    static constexpr const char* kShouldRoll = "Should Roll";    // animator bool, false while launched
    static constexpr float kTurnToRopeTime = 0.2f;   // s the runner turns its up axis toward the hang point
    static constexpr float kRopeFillTime = 0.3f;     // s the rope part's string takes to become the rope
    static constexpr float kLaunchTravelShare = 0.85f;  // of a launch's flight time the follower travels
    static constexpr float kLaunchOvershoot = 0.5f;  // units the follower is carried past the target percent
    static constexpr float kRollAfterLanding = 2.0f; // s after the flight time "Should Roll" comes back
    static constexpr float kSwingSpeedLines = 2.0f;
    std::vector<Ref<StringPart>> swingRopeParts;  // scene: entry 0's string becomes the thrown rope
    bool startedSwing = false;  // a swing has started and not ended: a new swing trigger is ignored
    bool isSwinging = false;    // hanging from the rope (from the first step of the swing's travel)
    bool createdRope = false;   // the rope was thrown; never cleared, so only a run's first swing throws one
    bool wasOnBike = false;     // the swing started on the motorcycle: board again at its end
    float swingLandPoint = 0.0f;   // path percent (0–1) where the swing ends
    float swingTime = 0.0f;        // s the swing's travel along the path lasts
    float swingRopeLenght = 0.0f;  // units from the runner to the hang point at the swing's start, kept while hanging
    Ref<GameObject> hangPoint;
    // The motorcycle (StringCharacterMoto.cpp; A/B group B only: in group A there is no bike).
    Ref<StringMotocycle> _stringMotocycle;  // taken at set-up in group B
    Ref<GameObject> bike;                   // scene: the bike's root, a child of the runner's hierarchy while ridden
    Ref<Rigidbody> bikeRigidbody;           // added to the bike when the rider falls off; gone once boarded again
    Vector3 bikeLocalPosition, bikeLocalRotation, bikeLocalScale;  // the bike's local pose at set-up (Euler degrees)
    Transform* bikeTransformParent = nullptr;  // the bike's parent at set-up, inside the runner's own hierarchy
    bool isOnBike = false;
    float onMotoTime = 0.0f;   // unscaled s ridden since boarding, for the wheelie
    bool didWheelie = false;   // this ride's wheelie has happened
    float tilt = 0.5f;         // smoothed lean, 0 full left … 1 full right; drives the animator's "Tilt"
    Ref<GameObject> smokeWheelie;                 // scene: smoke shown from the wheelie until the rider falls off
    std::shared_ptr<Material> motoTireMaterial;  // scene: the tyres; its "_Offset" scrolls to turn them
    // The final roll (StringCharacterRoll.cpp).
    bool shouldBeFinalRun = false;     // the run finish was crossed; stays set (no boarding the bike)
    bool isFinalRun = false;           // the roll is on: set 0.25 s after the contact, cleared by either win
    float finalRunScore = 0.0f;        // the roll score, 40–280; also the roll's length in world units
    float runTarget = 0.0f;            // world z at which the roll's string runs out
    float jumpDistance = 0.0f;         // |runTarget − the follower's world z| at the contact
    float jumpHealth = 0.0f;           // the roll's full health, 1
    float finalRunScaleTarget = 0.0f;  // scaleTarget at the contact
    float additionalS = 0.0f;          // extra ball size at the start of the roll, 0.5–1.5
    std::vector<PartsGroup> currentGroupParts;  // the groups that unwind, in order
    // Fever, shine and the finish look (StringCharacterFever.cpp).
    bool isShining = false;  // a shine flash runs; a new one does not start
    bool scaled = false;     // the finish look (light, time scale) has been applied
    Colors _myCurrentColor = Colors::Blue;  // colour of the shine's colour-change flash; nothing assigns it

    // Running (StringCharacter.cpp).
    // The scene's start-of-run control: the run begins (gravity, speeds, upgrades, the gameplay screen).
    void StartPlaying();
    void _Update();
    void _FixedUpdate();
    // Growth, blend, the loss checks and the drawing of the parts; once per frame.
    void DismountString();
    // Outside the final roll each part draws its own health (percent is not used), then the animation
    // follows the legs and hands.
    void UpdateParts(float percent);
    void UpdateAnimation();
    // A ray from 2.5 above the runner down −pushPoint.up, 3.5 long, hits "Ground" or "Ramp".
    bool isGrounded() const;
    // Strictly inside the lane with 0.1 to spare on each side.
    bool IsInRange() const;
    // Sum of fillMultiplier over the parts (a dismounted part counts 0) / the number of parts.
    float MultiPartsHealth() const;
    // A yarn heals the first damaged slot in priority order: 10, 5, 8+9, 6+7, 4, 2+3, 0+1 (a pair heals
    // together and cancels its decay with one id).
    void HealParts();
    void SetStringThikness(float thickness);
    void DecressScale() override;
    // Stops the runner where it is; with updateHealth, health drops to 0 and the string is redrawn.
    void Freeze(bool updateHealth);
    // Animation events of the swing clip.
    void PauseRunning() { pauseRunning = true; }
    void UnpauseRunning() { pauseRunning = false; }
    // Every part's loose string on or off; forceStop is not used.
    void SetStringEmission(bool status, bool forceStop = false);
    void SetStringEmissionRate(float rate);  // seconds between two loose-string points
    void CheckForWalls();
    void CheckForPushWall() { CheckForWalls(); }
    // Reads the screen size: at set-up, and before each steer so that a resized window keeps the gain.
    void Calibrate();

    // Swinging and launches (StringCharacterSwing.cpp), called from contacts and the swing clip.
    void Swing(float landPoint, float swingTime, Transform* hangP);
    void ThrowSwingRope();
    void StartSwinging();
    void PropulsateAt(const Vector3& position, float targetPercent, float time);

    // The motorcycle (StringCharacterMoto.cpp).
    // Bonus levels and the start-with-motorcycle reward: half grown, on a full bike (A/B group B). In
    // group A only the offer's button is hidden: there is no bike, and the level starts as usual.
    void StartWithMoto();
    // Boards the bike (group B): a dropped bike is put back under the runner first.
    void GetOnBike();
    // Falls off (group B, while riding): the bike drops away as a physics object; destroyStrings empties it.
    void GetRidOfBike(bool destroyStrings) override;
    // One wheelie per ride, 5 s of unscaled riding after boarding; it ends 4 s later.
    void DoAWheelie();

    // Fever, shine, death and the finish look (StringCharacterFever.cpp).
    // Fever for `time` seconds: hazards are knocked away, the body is whole at once, fever speed. A later
    // fever restores the body again and starts the time again from its own call.
    void FeverTime(float time);
    // Ends fever now (the run finish ends every power-up).
    void DisableFever();
    // A band of light sweeps down the body and the groups pulse one after another; never while riding
    // or while a shine runs. The colour-change flash shows every time. isDown: nothing at all.
    void Shine(bool isDown);
    // The runner's finish look, once: slower loose-string emission, the finish light, time scale 1.25.
    void EnableRagdoll();
    // Shows the runner whole and idle on the character offer screen.
    void ReviveForOffer();
    void Dance();

    // The final roll (StringCharacterRoll.cpp).
    // The groups left to unwind in the roll: dead parts with string left are healed and stay, spent
    // ones leave their group (the scene's groups are changed in place); non-empty groups are kept.
    void GetCurrentPartsToTear();
    // World bounds of part 5's mesh, enlarged by every other part still drawn (fill above 0).
    Bounds CalculateBounds() const;

protected:
    void Awake() override;  // the set-up: calibrate, part scales, thickness, rebuilds, masks
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    // Running (StringCharacter.cpp).
    StringPart* Part(int index) const;
    bool HasBody() const { return stringParts.size() == kPartCount; }
    float GrowthFraction(float value) const;  // InverseLerp(0, maxScaleReachingTime, value)
    float ThicknessFor(float growth) const;   // the yarn's thickness at a growth value
    void ForceRestoreAll();
    // _Update, in order.
    void SteerFromTouch();
    void CheckFallOff(bool grounded);
    void ShowLevelProgress();
    // DismountString's steps.
    void GrowTowardTarget(float dt);
    void BlendRun(float dt);
    void GrowUpperBody();
    void ApplyBodyScale();
    void Collapse();
    // _FixedUpdate, in order.
    void ApplyPendingSteer(float dt);
    void LandAfterLaunch();
    void DecaySteering(float dt);
    void UpdateForwardSpeed(float dt, float& y0);
    void Face(float dt);
    // HealParts.
    bool HealSlot(int part, bool shouldKillTweens);
    bool HealPair(int first, int second);

    // Contacts (StringCharacterContacts.cpp), one per tag of the contact vocabulary.
    void AwardScore();
    void TakeColor(GameObject& pickup);
    void CollectYarn(GameObject& yarn);
    void CollectSuperRope(GameObject& rope);
    void CollectGem(GameObject& gem);
    void CollectHat(GameObject& hat);
    void HitBrickWall(GameObject& wall);
    void EnterWallZone();
    void LeaveWallZone();
    void EnterSwingTrigger(GameObject& trigger);
    void EnterRaceFinish(GameObject& finish);

    // Swinging and launches (StringCharacterSwing.cpp).
    void HangingStep();
    void EndSwing();  // the swing's travel has reached the landing point
    void SetUpAxis(const Vector3& up);  // turns the runner the least way that points its up axis along `up`
    void ParkBikeAt(float percent);     // the dropped bike waits at a path percent, facing across the path
    void LaunchFromJumpZone(Collider& zone);
    void EndLaunchTravel();  // the follower has reached the target: wait to land

    // The motorcycle (StringCharacterMoto.cpp).
    bool InGroupB() const;
    void TakeBike();  // set-up in group B: the bike on this object, its place and parent recorded
    void MotorcycleFrameStep();
    float BikeHealth() const;
    float BikeTargetSpeed() const;  // the follow speed the bike drives toward
    void HideBike();
    void ChargeBike();
    void UpdateBikeThickness();
    void SendSurplusYarnToBike();  // HealParts' last step, when nothing was damaged

    // Fever, shine and death (StringCharacterFever.cpp).
    void ScrollFeverPattern();
    void EndFever();  // a fever's own delayed end
    Tween _feverEnd;  // the pending end of the fever that runs
    void FallBones();
    void Die();  // fell off the track

    // The final roll (StringCharacterRoll.cpp): the contact, the frame step before the isPlaying test,
    // the follower's travel and the rolling physics step, the part drawing and the two wins.
    void StartFinalRoll();
    void KeepBallCollider();
    void BeginRoll();  // 0.25 s after the contact
    void FinalRollFrameStep();
    void CarryFollowerInRoll(float dt);
    void RollingStep(float dt);
    void FinalRollParts(float percent);
    void FinalRollWin();
    void HitBonusBox(GameObject& box);

    Ref<Colorizer> _colorizer;
    std::array<Vector3, kPartCount> _partsOriginalScale{};  // entries 6–10: reference scale of parts 6–10
    int _groundMask = 0;        // "Ground" and "Ramp"
    int _wallMask = 0;          // "Split Wall" and "Ramp"
    int _wallZoneContacts = 0;  // the runner's volumes inside wall zones: the camera leaves with the last
    bool _collapsed = false;    // the collapse runs once per run
    // Finger travel (in steering units) read in the frame update and not yet applied by a physics step,
    // the scaled seconds over which the steps apply it, and, while one step will apply all of it, the
    // steering value it leads to (each frame's travel added and clamped in turn, as a step after each
    // frame would have). See ApplyPendingSteer.
    bool _hasPendingSteer = false;
    float _pendingSteer = 0.0f;
    float _pendingSteerSpan = 0.0f;
    float _steerAfterPending = 0.0f;
    bool _pendingInOneStep = true;
    Ref<SphereCollider> _ball;  // the ball of the final roll: the kept collider when it is a sphere
    Tween _wheelieEnd;          // the pending end of this ride's wheelie
    // The jump zone of the launch in flight: the runner's several volumes all enter it, and it launches once.
    Ref<Collider> _launchZone;
};
