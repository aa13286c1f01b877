#include "CameraMan.h"
#include "CameraMovement.h"
#include "character/RunnerHooks.h"

void CameraMan::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
    RunnerHooks& hooks = RunnerHooks::Get();
    hooks.setWallCamera = [](bool on) {
        if (CameraMovement::agent != nullptr) CameraMovement::agent->SetWallCamera(on);
    };
    hooks.finishRaceCamera = [] {
        if (agent != nullptr) agent->SetCamera(ActionCameraType::FinishRace, true);
    };
}

void CameraMan::OnDestroy() {
    if (agent != this) return;
    agent = nullptr;
    RunnerHooks::Get().setWallCamera = nullptr;
    RunnerHooks::Get().finishRaceCamera = nullptr;
}

void CameraMan::SetCamera(ActionCameraType type, bool active) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kActionCameraCount) return;
    if (GameObject* camera = cameras[static_cast<size_t>(index)].get()) camera->SetActive(active);
}
