/*
 * Builds the whole camera hierarchy in one pass and hands the finished rig to the two components
 * that run it. Poses, fields of view and the shared far clip distance come from the tuning;
 * MakeCamera turns each view into a child of the rig, so the positions and angles are local to it.
 * CameraMan gets the array of action cameras, while CameraMovement gets the main, wall and end
 * cameras, the runner and the light.
 */
#include "CameraTemplate.h"
#include "character/StringCharacter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/spline/SplineFollower.h"
#include "ui/CameraMan.h"
#include "ui/CameraMovement.h"
#include "ui/WaterDepthTexture.h"
#include <string>

namespace {

constexpr int kActionCameraDepth = 1;  // over the main camera's 0

GameObject* MakeCamera(const std::string& name, Transform& rig, const CameraTuning::View& view, int depth, float farClip) {
    GameObject* go = GameObject::Create(name, &rig);
    go->transform().SetLocalPosition(view.position);
    go->transform().SetLocalEulerAngles(view.euler);
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = view.fieldOfView;
    camera->farClipPlane = farClip;
    camera->depth = depth;
    return go;
}

// The higher depth makes it draw after the main camera; it starts inactive so that the main view
// shows until something activates it.
GameObject* MakeActionCamera(const std::string& name, Transform& rig, const CameraTuning::View& view, float farClip) {
    GameObject* go = MakeCamera(name, rig, view, kActionCameraDepth, farClip);
    go->SetActive(false);
    return go;
}

}  // namespace

CameraMovement* BuildCameraRig(SplineFollower& follower, StringCharacter& runner, GameObject* light,
                               const CameraTuning& tuning) {
    GameObject* target = GameObject::Create("CameraTarget", &follower.transform());
    GameObject* rigObject = GameObject::Create("CameraRig", &follower.transform());
    rigObject->transform().SetLocalPosition({0.0f, tuning.rigHeight, 0.0f});
    Transform& rig = rigObject->transform();

    GameObject* main = MakeCamera("Main Camera", rig, tuning.mainCamera, 0, tuning.farClipPlane);
    main->tag = "MainCamera";
    main->AddComponent<WaterDepthTexture>();

    auto* man = rigObject->AddComponent<CameraMan>();
    for (int i = 0; i < kActionCameraCount; ++i) {
        const auto type = static_cast<ActionCameraType>(i);
        std::string name = CameraTuning::ActionCameraName(type);
        if (!name.ends_with("Camera")) name += "Camera";  // "MotoCamera", but "SwingCamera" as it is
        // One index picks the name, the view and the slot, so `cameras` can be indexed by the
        // ActionCameraType value.
        man->cameras[static_cast<size_t>(i)] =
            MakeActionCamera(name, rig, tuning.actionCameras[static_cast<size_t>(i)], tuning.farClipPlane);
    }

    // Added once the main camera exists, since childCamera and camera point at that object and its
    // Camera.
    auto* movement = rigObject->AddComponent<CameraMovement>();
    movement->target = target;
    movement->player = &runner;
    movement->playerRigidbody = runner.myRigidbody;
    movement->childCamera = main;
    movement->lightTransform = light;
    movement->camera = main->GetComponent<Camera>();
    // The Wall action camera above also ends up named "WallCamera", so tell the two apart by these
    // references, not by name.
    movement->wallCamera = MakeActionCamera("WallCamera", rig, tuning.wallCamera, tuning.farClipPlane);
    movement->endCamera = MakeActionCamera("EndCamera", rig, tuning.endCamera, tuning.farClipPlane);
    movement->endLightRotation = tuning.endLightRotation;
    movement->climbLightRot = tuning.climbLightRot;
    return movement;
}
