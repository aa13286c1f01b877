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

    // Scene settings, all required but the motorcycle.
    StringCharacter* _stringCharacter = nullptr;
    StringCharacterAI* _stringCharacterAI = nullptr;
    MagnetPowerup* _magnetPowerup = nullptr;
    StringMotocycle* _stringMotocycle = nullptr;  // null in A/B group A, which has no motorcycle
    CameraMovement* _cameraMovement = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;       // runner, opponent, magnet, motorcycle
    void FixedUpdate() override;  // runner, camera, opponent
};
