#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <array>

class Camera;
class Rigidbody;
class StringCharacter;

// The follow camera's rig. The rig is a child of the runner's path follower, so the follower carries it
// along the path; each physics step (GlobalUpdateManager calls _FixedUpdate) it eases only its own local
// x and y: sideways it covers 1/φ of the runner's lane offset (the path's centre on the motorcycle), in
// height it keeps `target`'s local height plus the start offset, and in the final roll it rises to a
// fixed height. The camera itself (`childCamera`) is a child of the rig. The rig also turns the scene's
// main light and switches the wall and end cameras.
//
// Units: world units in the follower's frame, degrees, seconds of game time.
class CameraMovement final : public Behaviour {
public:
    static constexpr float kGoldenRatio = 1.618034f;  // the camera covers 1/kGoldenRatio of the runner's sideways offset
    static constexpr float kFootRate = 5.0f;          // easing rates per second: grounded on foot,
    static constexpr float kBikeRate = 13.0f;         // grounded on the motorcycle,
    static constexpr float kAirborneRate = 60.0f;     // airborne or with forward travel paused,
    static constexpr float kFinalRollRate = 10.0f;    // in the final roll
    static constexpr float kFinalRollHeight = 5.389698f;  // the rig's local y in the final roll
    static constexpr int kFarLayer = 23;                  // drawn up to kFarCullDistance
    static constexpr float kFarCullDistance = 5000.0f;
    static constexpr float kCullDistance = 120.0f;        // every other layer
    static constexpr float kLightTurnTime = 0.5f;         // s, the final, climbing and normal light
    static constexpr float kEndLightTurnTime = 0.2f;      // s
    static constexpr float kEndCameraSwing = 45.0f;       // degrees about up, each way of the end camera's ping-pong
    static constexpr float kEndCameraSwingTime = 10.0f;   // s
    static constexpr float kResetRotationTime = 0.5f;     // s
    static Vector3 FinalLightRotation() { return {65.329f, -180.0f, -180.0f}; }

    // The live camera rig; a newer one destroys the older one's component.
    static inline CameraMovement* agent = nullptr;

    // Scene settings. The follow step needs `player` and reads `target` for its height; any other
    // empty setting only switches off the part that uses it.
    Ref<GameObject> target;      // the follower's height mark: the rig keeps to its local y + localOffset.y
    Ref<GameObject> finishLine;  // not used by the follow step
    float yDamp = 2.0f;          // not used by the follow step
    Ref<Rigidbody> playerRigidbody;  // not used by the follow step
    Ref<StringCharacter> player;     // the runner: a child of the same follower as the rig
    Ref<GameObject> childCamera;     // the camera, a child of the rig
    Ref<GameObject> lightTransform;  // the scene's main light
    Ref<GameObject> endCamera;       // camera object of the end of a level, inactive until EndCamera
    Vector3 endLightRotation;        // the light's local Euler angles under the end camera
    Ref<GameObject> wallCamera;      // camera object of the wall sections, inactive until SetWallCamera(true)
    Vector3 climbLightRot;           // the light's local Euler angles while climbing
    float dampMulti = 1.0f;          // not used by the follow step
    float dampMultiplier = 0.0f;     // not used
    Ref<Camera> camera;              // receives the layer cull distances at start

    // State, taken at start.
    bool isClimbLight = false;  // the light is turned for climbing
    Vector3 offset;             // world offset of the rig from target; not used afterwards
    Vector3 localOffset;        // local offset of the rig from target
    Vector3 originalLightRot;   // the light's local Euler angles
    bool shaked = false;        // the camera has been shaken once
    Vector3 startPos;           // childCamera's local position
    Vector3 startRot;           // the rig's Euler angles
    std::array<float, 32> cullDistances{};  // per layer, world units
    Ref<GameObject> windSpeed;  // a wind effect that rides at the runner's height

    // The follow step; does nothing while this component is disabled or has no runner.
    void _FixedUpdate();

    void SetWallCamera(bool on);
    // Turns the light to FinalLightRotation over kLightTurnTime (the runner's ragdoll comes on).
    void SetFinalLight();
    // Shows the end camera swinging about up for ever, turns the light to endLightRotation and then
    // disables this component. isHighest is not used.
    void EndCamera(bool isHighest);
    void ResetCameraRotation();  // the rig back to startRot over kResetRotationTime
    void SetThisCameraHeight(float /*height*/) {}
    void SetClimbLight();    // the light to climbLightRot over kLightTurnTime, setting isClimbLight
    void ResetLight();       // the light to originalLightRot over kLightTurnTime, clearing isClimbLight

protected:
    void Awake() override;
    void Start() override;  // takes the offsets, the start rotations and applies the cull distances
    void OnDestroy() override;

private:
    void RideWindAtRunnerHeight(const StringCharacter& runner);
    void FollowRunner(const StringCharacter& runner, float dt);
    void FollowFinalRoll(const StringCharacter& runner, float dt);
    void TurnLight(const Vector3& localEuler, float duration);
};
