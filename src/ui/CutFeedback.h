#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <array>
#include <memory>
#include <vector>

class Material;
class Renderer;

// What the player sees when a hazard cuts the runner: a spray of sparks where the blade met the body,
// the torn part lit up for a moment, and a small shake of the camera. Visual only: it moves the camera
// object below the rig that is seen (the main camera, or the swing, motorcycle, wall or end camera
// drawn over it: nothing else moves their places and only drawing reads them), swaps the part's drawn
// material for a moment, and draws no random numbers of the game's. A hit that tears several parts in
// one frame gives one spray and one shake; every torn part flashes.
//
// The flash hands the part its own material back when it ends, unless something else gave the part a
// material meanwhile (fever, a skin): that one is left in place. Nothing here allocates after the scene
// is built. Times are seconds of real time, so the feedback looks the same in slow motion.
class CutFeedback final : public Behaviour {
public:
    static constexpr int kMaxFlashes = 16;  // parts lit at once; a hard hit tears five

    // The live feedback of the main game scene; a newer one destroys the older one's component.
    static inline CutFeedback* agent = nullptr;

    // Scene settings.
    std::vector<Ref<GameObject>> sparkPool;  // spark bursts (particle emitters), used in rotation
    int sparksPerCut = 14;                   // particles of one spray
    Ref<GameObject> shaken;                  // the main camera's object; the shake moves it, or whichever
                                             // camera beside it under the rig is seen on top
    float shakeAmplitude = 0.1f;             // world units at the start of a shake, fading to 0
    float shakeDuration = 0.2f;              // seconds
    float shakeFrequency = 28.0f;            // swings per second
    std::shared_ptr<Material> flashMaterial;  // how a lit part is drawn
    float flashDuration = 0.12f;              // seconds

    // A cut at `cutPoint` that tore the part drawn by `tornPart` (may be null).
    void Cut(const Vector3& cutPoint, Renderer* tornPart);

    bool shaking() const { return _shakeLeft > 0.0f; }
    int flashing() const;  // parts lit now

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;  // runs the shake and ends flashes that are due

private:
    struct Flash {
        Ref<Renderer> renderer;
        std::shared_ptr<Material> original;
        float left = 0.0f;  // seconds
    };

    void Spray(const Vector3& at);
    GameObject* SeenCamera() const;  // the rig's camera drawn on top, or null without `shaken`
    void StartShake();
    void StepShake(float dt);
    void FollowSeenCamera();  // the shake moves over when another of the rig's cameras is switched on
    void StartFlash(Renderer& part);
    void EndFlash(Flash& flash);

    std::array<Flash, kMaxFlashes> _flashes;
    int64_t _lastCutFrame = -1;
    float _shakeLeft = 0.0f;  // seconds
    float _shakeTime = 0.0f;  // seconds into the shake
    Ref<GameObject> _shaking;  // the camera object the running shake moves
    Vector3 _shakeRest;        // its local position at rest
};
