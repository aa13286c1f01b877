/*
 * Stands in as the installed presentation and keeps a record of what game code asked it to show,
 * play or shake, so a test can check effects without a screen. Calls with a record here are noted
 * first and then forwarded with the same arguments to the next presentation. The screen, slider,
 * fever counter, screen text and screen diamond calls are forwarded without leaving a record.
 * Records build up over the recorder's whole life and nothing here clears them, so a test that
 * needs a fresh count compares with an earlier value or makes a new recorder.
 */
#pragma once
#include "flow/NullPresentation.h"
#include "flow/Presentation.h"
#include "track/PowerUps.h"
#include <array>
#include <utility>
#include <vector>

// A presentation for tests: it notes every call and hands it on to `next` (nothing by default; a test
// that wants the real HUD, cameras and haptics passes GamePresentation::Shared()). It installs itself
// while it lives. Calls made every frame are counted, not listed, so a frame still allocates nothing.
class RecordingPresentation final : public Presentation {
public:
    // The arguments of one CreateCollectedWrongFX call. That method fills it by position, so the
    // field order has to match the order of its braces.
    struct Burst {
        Vector3 position;
        Colors color = Colors::Blue;
        int maxParticles = 0;
        float scale = 0.0f;
    };

    // A null `next` falls back to the recorder's own _null, so the forwarding methods need no null
    // check. Resetting the engine installs no presentation, so a recorder must be made after
    // EngineTest::SetUp or it is displaced.
    explicit RecordingPresentation(Presentation* next = nullptr) : _next(next != nullptr ? next : &_null) {
        Presentation::Install(this);
    }
    // Leaves no presentation installed rather than bringing back an earlier one, so two recorders
    // should not overlap.
    ~RecordingPresentation() override { Presentation::Install(nullptr); }
    // A copy's _next could point at the _null inside the original, and only the original would be
    // installed.
    RecordingPresentation(const RecordingPresentation&) = delete;
    RecordingPresentation& operator=(const RecordingPresentation&) = delete;

    std::vector<std::pair<ActionCameraType, bool>> cameras;  // SetCamera calls, in order
    std::vector<bool> wallCamera;
    std::vector<bool> motorButton;  // SetMotorButton calls, in order
    int finalLights = 0;
    int cameraFollowStops = 0;
    int speedLineCalls = 0;
    // Stays -1 until the first SetSpeedLines call.
    float lastSpeedLines = -1.0f;
    int gemSparkles = 0;
    int gemBlasts = 0;
    std::vector<Burst> wrongBursts;
    int colourFlashes = 0;
    // Addresses only: the hazards belong to the track, so read through them only while those
    // objects still exist.
    std::vector<ObstacleData*> thrown;
    std::vector<ObstacleData*> broken;
    std::vector<std::pair<Vector3, Renderer*>> cuts;  // ShowCut calls, in order
    // Indexed by the enum's numeric value, which must therefore stay within 0 to 3.
    std::array<int, 4> impacts{};  // by HapticType
    int vibrations = 0;
    // Only the pointers are kept, so each name must outlive the recorder. Comparing two entries
    // with == compares addresses, not text.
    std::vector<const char*> sounds;  // PlaySound names, in order (string literals)
    std::vector<std::pair<float, PowerUps>> icons;  // ShowPowerUpIcon calls, in order
    int iconsHidden = 0;
    int keys = 0;

    int Impacts(HapticType type) const { return impacts[static_cast<size_t>(type)]; }
    // Vibrate calls are not included; they have their own count in `vibrations`.
    int AllImpacts() const { return impacts[0] + impacts[1] + impacts[2] + impacts[3]; }

    void SetScreen(ScreenType screen) override { _next->SetScreen(screen); }
    void SetSlider(SliderType slider, float value) override { _next->SetSlider(slider, value); }
    void SetFeverCounter(float value) override { _next->SetFeverCounter(value); }
    void SetMotorButton(bool on) override {
        motorButton.push_back(on);
        _next->SetMotorButton(on);
    }
    void CreateScreenText(const Vector3& at, int multiplier) override { _next->CreateScreenText(at, multiplier); }
    void CreateScreenDiamond(const Vector3& at) override { _next->CreateScreenDiamond(at); }
    void ShowPowerUpIcon(float seconds, PowerUps type) override {
        icons.emplace_back(seconds, type);
        _next->ShowPowerUpIcon(seconds, type);
    }
    void DisableIcons() override {
        ++iconsHidden;
        _next->DisableIcons();
    }
    void AddKey(const Vector3& at) override {
        ++keys;
        _next->AddKey(at);
    }

    void SetCamera(ActionCameraType camera, bool active) override {
        cameras.emplace_back(camera, active);
        _next->SetCamera(camera, active);
    }
    void SetWallCamera(bool on) override {
        wallCamera.push_back(on);
        _next->SetWallCamera(on);
    }
    void SetFinalLight() override {
        ++finalLights;
        _next->SetFinalLight();
    }
    void StopCameraFollow() override {
        ++cameraFollowStops;
        _next->StopCameraFollow();
    }

    void SetSpeedLines(float amount) override {
        // A running count and the latest value are enough here, since a list would grow with every
        // frame.
        ++speedLineCalls;
        lastSpeedLines = amount;
        _next->SetSpeedLines(amount);
    }
    void CreateCollectedColorGemFX(const Vector3& at) override {
        ++gemSparkles;
        _next->CreateCollectedColorGemFX(at);
    }
    void CreateGemBlast(const Vector3& at) override {
        ++gemBlasts;
        _next->CreateGemBlast(at);
    }
    void CreateCollectedWrongFX(const Vector3& at, Colors color, int maxParticles, float scale) override {
        wrongBursts.push_back({at, color, maxParticles, scale});
        _next->CreateCollectedWrongFX(at, color, maxParticles, scale);
    }
    void CreateChangedColorFX(const Vector3& at, Colors color, Transform* parent, bool isFever) override {
        ++colourFlashes;
        _next->CreateChangedColorFX(at, color, parent, isFever);
    }
    void ShowCut(const Vector3& at, Renderer* part) override {
        cuts.emplace_back(at, part);
        _next->ShowCut(at, part);
    }
    void ThrowObject(ObstacleData& hazard) override {
        thrown.push_back(&hazard);
        _next->ThrowObject(hazard);
    }
    void CreateBrokenObstacle(ObstacleData& hazard) override {
        broken.push_back(&hazard);
        _next->CreateBrokenObstacle(hazard);
    }

    void PlaySound(const char* name) override {
        sounds.push_back(name);
        _next->PlaySound(name);
    }
    void Impact(HapticType type) override {
        ++impacts[static_cast<size_t>(type)];
        _next->Impact(type);
    }
    void Vibrate() override {
        ++vibrations;
        _next->Vibrate();
    }

private:
    NullPresentation _null;
    // Not owned: a presentation passed in must outlive the recorder.
    Presentation* _next;
};
