/*
 * Gives the presentation calls empty bodies, so game pieces can make them without first checking
 * for a receiver. It holds no state, which lets Presentation::Get share a single instance. A new
 * pure virtual call in Presentation needs an override here too, or this class becomes abstract and
 * that instance no longer compiles.
 */
#pragma once
#include "Presentation.h"

// The presentation of a game piece that runs without one (tests, tools, a scene built by hand): every
// call does nothing.
class NullPresentation final : public Presentation {
public:
    void SetScreen(ScreenType) override {}
    void SetSlider(SliderType, float) override {}
    void SetFeverCounter(float) override {}
    void SetMotorButton(bool) override {}
    void CreateScreenText(const Vector3&, int) override {}
    // No icon flies, so no gem is credited either.
    void CreateScreenDiamond(const Vector3&) override {}
    void ShowPowerUpIcon(float, PowerUps) override {}
    void DisableIcons() override {}
    // The saved key count stays unchanged.
    void AddKey(const Vector3&) override {}
    void SetCamera(ActionCameraType, bool) override {}
    void SetWallCamera(bool) override {}
    void SetFinalLight() override {}
    void StopCameraFollow() override {}
    void SetSpeedLines(float) override {}
    void CreateCollectedColorGemFX(const Vector3&) override {}
    void CreateGemBlast(const Vector3&) override {}
    void CreateCollectedWrongFX(const Vector3&, Colors, int, float) override {}
    void CreateChangedColorFX(const Vector3&, Colors, Transform*, bool) override {}
    void ThrowObject(ObstacleData&) override {}
    void CreateBrokenObstacle(ObstacleData&) override {}
    void ShowCut(const Vector3&, Renderer*) override {}
    void Impact(HapticType) override {}
    void Vibrate() override {}
    void PlaySound(const char*) override {}
};
