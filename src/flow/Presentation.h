#pragma once
#include "ActionCameraType.h"
#include "Colors.h"
#include "HapticType.h"
#include "ScreenType.h"
#include "SliderType.h"
#include "platform/math/Vector3.h"

class ObstacleData;
class Renderer;
class Transform;
enum class PowerUps;  // track/PowerUps.h

// Every call the game's pieces (the runner, the string body, the track) make into the presentation:
// the screens and HUD, the cameras and the light, the effects and the vibration. Those pieces see only
// this interface, so they build and run without src/ui; src/ui implements it (GamePresentation, which
// hands each call to the live receiver of the scene) and the main game scene installs that. Until
// something is installed, and in tests and tools that install nothing, every call goes to the
// NullPresentation and does nothing.
//
// Positions are world positions. Main thread only.
class Presentation {
public:
    virtual ~Presentation() = default;

    // The presentation in use: the installed one, or the null one.
    static Presentation& Get();
    // nullptr puts the null one back. The installed object must outlive its use.
    static void Install(Presentation* presentation) { _installed = presentation; }

    // Screens and HUD.
    virtual void SetScreen(ScreenType screen) = 0;
    virtual void SetSlider(SliderType slider, float value) = 0;
    virtual void SetFeverCounter(float value) = 0;  // the growth fraction, 0–1
    virtual void SetMotorButton(bool on) = 0;       // the main menu's start-with-motorcycle offer
    // A floating "+scoreMultiplier" where a yarn was collected.
    virtual void CreateScreenText(const Vector3& worldPosition, int scoreMultiplier) = 0;
    // A gem icon that flies to the gem counter and credits one gem.
    virtual void CreateScreenDiamond(const Vector3& worldPosition) = 0;
    // A power-up's HUD icon: shown, its fill running from full to empty over `seconds`, then hidden.
    virtual void ShowPowerUpIcon(float seconds, PowerUps type) = 0;
    virtual void DisableIcons() = 0;  // hides every power-up icon at once
    // A key picked up at a world position: one more saved key, never more than three.
    virtual void AddKey(const Vector3& worldPosition) = 0;

    // Cameras and the light.
    virtual void SetCamera(ActionCameraType camera, bool active) = 0;
    virtual void SetWallCamera(bool on) = 0;
    // Turns the scene's main light for the runner's finish look.
    virtual void SetFinalLight() = 0;
    // Stops the follow camera where it is (the race finish); it does not start again in this scene.
    virtual void StopCameraFollow() = 0;

    // Effects.
    // Speed lines at a strength: 0 off, 1 on the motorcycle, 2 swinging, 20 in fever.
    virtual void SetSpeedLines(float amount) = 0;
    virtual void CreateCollectedColorGemFX(const Vector3& position) = 0;  // a gem's sparkle
    virtual void CreateGemBlast(const Vector3& position) = 0;
    // The burst of a torn part or a ball landing on a bonus box: colour, at most maxParticles, scale.
    virtual void CreateCollectedWrongFX(const Vector3& position, Colors color, int maxParticles, float scale) = 0;
    // The colour-change flash of a shine, following `parent`; isFever picks the fever look.
    virtual void CreateChangedColorFX(const Vector3& position, Colors color, Transform* parent, bool isFever) = 0;
    // A hazard knocked by a fevered or shielded body: thrown off the track, or broken into particles.
    virtual void ThrowObject(ObstacleData& hazard) = 0;
    virtual void CreateBrokenObstacle(ObstacleData& hazard) = 0;
    // A hazard has cut the player's runner at `cutPoint`, tearing the part drawn by `tornPart` (null when
    // it draws nothing): sparks there, a flash of the part and a small shake of the camera. Called once per
    // torn part; the parts a hit tears together share one spray and one shake. Visual only.
    virtual void ShowCut(const Vector3& cutPoint, Renderer* tornPart) = 0;

    // Vibration.
    virtual void Impact(HapticType type) = 0;
    virtual void Vibrate() = 0;  // the phone's plain vibration

    // Sound: one of the sound manager's sounds by name ("game_fire", "game_switch"), when the player's
    // sound switch is on. Receivers that play no sound may leave it out.
    virtual void PlaySound(const char* /*name*/) {}

private:
    static inline Presentation* _installed = nullptr;
};
