#pragma once
#include "flow/ActionCameraType.h"
#include "platform/scene/Behaviour.h"
#include <array>

// Switches the action cameras on and off. Each slot of `cameras` is a camera object of the scene that
// draws over the main camera while it is active; the scene sets up how it sits and draws. The runner's
// camera calls reach it through the game's presentation (GamePresentation).
class CameraMan final : public Behaviour {
public:
    // The live camera man; a newer one destroys the older one's component.
    static inline CameraMan* agent = nullptr;

    std::array<Ref<GameObject>, kActionCameraCount> cameras;  // by ActionCameraType; an empty slot does nothing

    // Activates (true) or deactivates (false) cameras[type].
    void SetCamera(ActionCameraType type, bool active);

protected:
    void Awake() override;
    void OnDestroy() override;
};
