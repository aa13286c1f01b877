#pragma once
#include "flow/Presentation.h"

// The game's presentation: each call goes to the live receiver of the main game scene — the UI
// manager, the camera man and the camera rig, the effects manager, the haptics device — and does
// nothing while that receiver does not exist (before the scene is built, or in a scene without it).
// The main game scene installs the one Shared() instance; it holds no state, so it serves every load
// of the scene.
class GamePresentation final : public Presentation {
public:
    static GamePresentation& Shared();

    void SetScreen(ScreenType screen) override;
    void SetSlider(SliderType slider, float value) override;
    void SetFeverCounter(float value) override;
    void SetMotorButton(bool on) override;
    void CreateScreenText(const Vector3& worldPosition, int scoreMultiplier) override;
    void CreateScreenDiamond(const Vector3& worldPosition) override;
    void ShowPowerUpIcon(float seconds, PowerUps type) override;
    void DisableIcons() override;
    void AddKey(const Vector3& worldPosition) override;

    void SetCamera(ActionCameraType camera, bool active) override;
    void SetWallCamera(bool on) override;
    void SetFinalLight() override;
    void StopCameraFollow() override;

    void SetSpeedLines(float amount) override;
    void CreateCollectedColorGemFX(const Vector3& position) override;
    void CreateGemBlast(const Vector3& position) override;
    void CreateCollectedWrongFX(const Vector3& position, Colors color, int maxParticles, float scale) override;
    void CreateChangedColorFX(const Vector3& position, Colors color, Transform* parent, bool isFever) override;
    void ThrowObject(ObstacleData& hazard) override;
    void CreateBrokenObstacle(ObstacleData& hazard) override;
    void ShowCut(const Vector3& cutPoint, Renderer* tornPart) override;  // through the scene's CutFeedback

    // One pulse of the haptics device, as long as the impulse lasts in milliseconds.
    void Impact(HapticType type) override;
    void Vibrate() override;  // a heavy impulse

    void PlaySound(const char* name) override;  // through the scene's sound manager

    static int PulseMilliseconds(HapticType type);
};
