#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

// Turns every registered gem about its own up axis at 180° per second of scaled time. One per scene:
// a newcomer destroys the previous instance and takes its place in `agent`. Gems are registered from
// the scene (AddGem); the spinner drives its own _Update from the frame update.
class GemSpinner final : public Behaviour {
public:
    static inline GemSpinner* agent = nullptr;

    // The gems to spin, in registration order. A gem destroyed with its level is skipped.
    std::vector<Ref<GameObject>> gems;

    static constexpr float kDegreesPerSecond = 180.0f;

    void AddGem(Transform* gem);  // appends; null is ignored
    void _Update();               // spins each live gem once by the current frame time

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;  // calls _Update
};
