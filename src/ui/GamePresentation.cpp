/*
 * Passes calls made through the Presentation interface on to whichever receiver currently stands
 * behind each static agent pointer, or to the static entry points of Haptics and SoundsManager.
 * The agent pointer is read again on each call and not cached, so a receiver replaced by a scene
 * load is picked up by the next call. A call that finds no agent is dropped, not queued for a
 * later one. The receivers are checked separately, so a scene may have some of them and lack
 * others.
 */
#include "GamePresentation.h"
#include "CameraMan.h"
#include "CameraMovement.h"
#include "CutFeedback.h"
#include "FXManager.h"
#include "Haptics.h"
#include "SoundsManager.h"
#include "UIManager.h"
#include "platform/sdk/Services.h"

// The instance is built on the first call and then lives until the program exits, so a reference
// to it may be kept across scene loads.
GamePresentation& GamePresentation::Shared() {
    static GamePresentation presentation;
    return presentation;
}

void GamePresentation::SetScreen(ScreenType screen) {
    if (UIManager::agent != nullptr) UIManager::agent->SetScreen(screen);
}

void GamePresentation::SetSlider(SliderType slider, float value) {
    if (UIManager::agent != nullptr) UIManager::agent->SetSlider(slider, value);
}

void GamePresentation::SetMotorButton(bool on) {
    if (UIManager::agent != nullptr) UIManager::agent->SetMotorButton(on);
}

void GamePresentation::SetFeverCounter(float value) {
    if (UIManager::agent != nullptr) UIManager::agent->SetFeverCounter(value);
}

void GamePresentation::CreateScreenText(const Vector3& worldPosition, int scoreMultiplier) {
    if (UIManager::agent != nullptr) UIManager::agent->CreateScreenText(worldPosition, scoreMultiplier);
}

void GamePresentation::CreateScreenDiamond(const Vector3& worldPosition) {
    if (UIManager::agent != nullptr) UIManager::agent->CreateScreenDiamond(worldPosition);
}

void GamePresentation::ShowPowerUpIcon(float seconds, PowerUps type) {
    if (UIManager::agent != nullptr) UIManager::agent->ShowPowerUpIcon(seconds, type);
}

void GamePresentation::DisableIcons() {
    if (UIManager::agent != nullptr) UIManager::agent->DisableIcons();
}

void GamePresentation::AddKey(const Vector3& worldPosition) {
    if (UIManager::agent != nullptr) UIManager::agent->AddKey(worldPosition);
}

void GamePresentation::SetCamera(ActionCameraType camera, bool active) {
    if (CameraMan::agent != nullptr) CameraMan::agent->SetCamera(camera, active);
}

void GamePresentation::SetWallCamera(bool on) {
    if (CameraMovement::agent != nullptr) CameraMovement::agent->SetWallCamera(on);
}

void GamePresentation::SetFinalLight() {
    if (CameraMovement::agent != nullptr) CameraMovement::agent->SetFinalLight();
}

// Switches the camera rig's component off through SetEnabled; nothing in this class switches it on
// again.
void GamePresentation::StopCameraFollow() {
    if (CameraMovement::agent != nullptr) CameraMovement::agent->SetEnabled(false);
}

// The hazard goes on as a non-const reference, so the effects manager works on the caller's own
// object and not on a copy.
void GamePresentation::ThrowObject(ObstacleData& hazard) {
    if (FXManager::agent != nullptr) FXManager::agent->ThrowObject(hazard);
}

void GamePresentation::SetSpeedLines(float amount) {
    if (FXManager::agent != nullptr) FXManager::agent->SetSpeedLines(amount);
}

void GamePresentation::CreateCollectedColorGemFX(const Vector3& position) {
    if (FXManager::agent != nullptr) FXManager::agent->CreateCollectedColorGemFX(position);
}

void GamePresentation::CreateGemBlast(const Vector3& position) {
    if (FXManager::agent != nullptr) FXManager::agent->CreateGemBlast(position);
}

void GamePresentation::CreateCollectedWrongFX(const Vector3& position, Colors color, int maxParticles, float scale) {
    if (FXManager::agent != nullptr) FXManager::agent->CreateCollectedWrongFX(position, color, maxParticles, scale);
}

void GamePresentation::CreateChangedColorFX(const Vector3& position, Colors color, Transform* parent, bool isFever) {
    if (FXManager::agent != nullptr) FXManager::agent->CreateChangedColorFX(position, color, parent, isFever);
}

void GamePresentation::CreateBrokenObstacle(ObstacleData& hazard) {
    if (FXManager::agent != nullptr) FXManager::agent->CreateBrokenObstacle(hazard);
}

void GamePresentation::ShowCut(const Vector3& cutPoint, Renderer* tornPart) {
    if (CutFeedback::agent != nullptr) CutFeedback::agent->Cut(cutPoint, tornPart);
}

// Only looks up the pulse length, for example 40 for Medium; it neither sends a pulse nor touches
// the cooldown.
int GamePresentation::PulseMilliseconds(HapticType type) { return Haptics::Milliseconds(type); }

// The cooldown is shared by all impulse types: one sent at 10.0 s moves the limit to 10.15 s, so
// another at 10.1 s is dropped even if it is heavier.
void GamePresentation::Impact(HapticType type) { Haptics::Impact(type); }

// Goes through Impact, so it is subject to the same cooldown and vibration switch.
void GamePresentation::Vibrate() { Impact(HapticType::Heavy); }

// The name is compared with the entries of SoundsManager::kSourceNames as a C string, so it must
// not be null.
void GamePresentation::PlaySound(const char* name) { SoundsManager::PlayIfAny(name); }
