#pragma once
#include "CameraTuning.h"

class CameraMovement;
class GameObject;
class SplineFollower;
class StringCharacter;

// Builds the follow camera under the player's `follower` and returns its rig. Call it inside a scene
// build, after the runner (the follower's first child stays its spawn point). Under the follower:
// "CameraTarget", the height mark the rig keeps to, at the follower's origin; "CameraRig" at
// rigHeight above it, with CameraMovement and CameraMan. Under the rig: "Main Camera" (tagged
// "MainCamera", with the water's depth texture), one inactive action camera per ActionCameraType,
// "WallCamera" and "EndCamera". The action, wall and end cameras draw over the main camera (depth 1)
// while they are active. `light` is the scene's main light; null leaves the light alone.
CameraMovement* BuildCameraRig(SplineFollower& follower, StringCharacter& runner, GameObject* light,
                               const CameraTuning& tuning = {});
