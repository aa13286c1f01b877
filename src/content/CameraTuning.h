#pragma once
#include "ContentProblem.h"
#include "platform/math/Vector3.h"
#include "flow/ActionCameraType.h"
#include <array>
#include <filesystem>
#include <string>

// The scene values of the follow camera and its action cameras, read from assets/config/camera.json
// where each value has its reason beside it. The defaults here are the file's values, so CameraTuning{}
// is a complete camera. Positions are world units in the rig's frame (the rig rides the runner's
// follower), angles are Euler degrees.
struct CameraTuning {
    // One camera object: where it sits under the rig and how wide it sees.
    struct View {
        Vector3 position;
        Vector3 euler;
        float fieldOfView = 60.0f;  // vertical, degrees
    };

    float rigHeight = 3.0f;  // the rig's local y above the follower's height mark, kept while running
    View mainCamera{{0.0f, 4.0f, -10.0f}, {22.0f, 0.0f, 0.0f}, 60.0f};
    float farClipPlane = 5000.0f;  // world units; the far layer is drawn this far, the rest to 120
    std::array<View, kActionCameraCount> actionCameras = DefaultActionCameras();  // by ActionCameraType
    View wallCamera{{0.0f, 6.0f, -9.0f}, {32.0f, 0.0f, 0.0f}, 60.0f};
    View endCamera{{0.0f, 3.0f, 8.0f}, {12.0f, 180.0f, 0.0f}, 55.0f};
    Vector3 endLightRotation{35.0f, 160.0f, 0.0f};  // local Euler degrees of the main light
    Vector3 climbLightRot{15.0f, -30.0f, 0.0f};

    // Throws ConfigError naming the file and the field at fault.
    static CameraTuning FromJsonText(const std::string& text, const std::string& sourceName = "camera.json");
    static CameraTuning LoadFromFolder(const std::filesystem::path& configFolder);

    static std::array<View, kActionCameraCount> DefaultActionCameras();
    // "Running", "Climbing", … as ActionCameraType spells them.
    static const char* ActionCameraName(ActionCameraType type);
};
