#pragma once
#include "platform/scene/Behaviour.h"

class StringCharacter;
class StringCharacterAI;
class MagnetPowerup;
class StringMotocycle;
class CameraMovement;

// Drives the per-frame and per-step work of the runners, the magnet, the motorcycle and the camera,
// in a fixed order, whether or not their objects are active: each callee checks its own state.
class GlobalUpdateManager final : public Behaviour {
public:
    static inline GlobalUpdateManager* agent = nullptr;

    // Scene settings, all required but the motorcycle (A/B group A has none); one destroyed before the
    // manager is skipped.
    Ref<StringCharacter> _stringCharacter;
    Ref<StringCharacterAI> _stringCharacterAI;
    Ref<MagnetPowerup> _magnetPowerup;
    Ref<StringMotocycle> _stringMotocycle;
    Ref<CameraMovement> _cameraMovement;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;       // runner, opponent, magnet, motorcycle
    void FixedUpdate() override;  // runner, camera, opponent
};
