#pragma once
#include "PowerUps.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include <array>
#include <memory>
#include <vector>

class Material;
class MeshRenderer;
class StringCharacter;

// The runner's power-ups. A pickup tagged "Powerup" that enters any of the runner's volumes starts its
// kind for defaultPowerUpTime: fever (the runner smashes through hazards, in the fever look), the magnet
// (its attraction volume shown), the shield (a bubble that throws hazards away, and the runner's
// isInvincible), slow motion (time scale 0.5 for half the time, counted in game time, so about the
// whole time in real time) or a key (one chest-room key at once). Each timed kind shows its HUD icon
// draining and ends by itself; the run finish ends all of them (DisablePowerUps).
//
// A second pickup of a kind that is still on restarts that kind's time: the earlier end is called off,
// so the effect lasts as long as its icon shows and nothing stacks.
//
// Times are seconds of scaled time.
class PowerUpsController final : public Behaviour {
public:
    static constexpr float kSlowScale = 0.5f;
    static constexpr float kSlowEase = 0.2f;  // s the time scale takes to ease in and out of slow motion

    Ref<StringCharacter> _stringCharacter;  // taken from the same object when it first becomes active
    std::shared_ptr<Material> feverMaterial;
    std::shared_ptr<Material> normalMaterial;
    std::vector<Ref<MeshRenderer>> characterRenderers;  // take the fever material in variant 2
    float defaultPowerUpTime = 6.0f;
    Ref<GameObject> feverLine;
    Ref<GameObject> magnetRange;
    Ref<GameObject> shield;   // variant 2's bubble
    Ref<GameObject> shield2;  // the other variants' bubble

    void ActivateFever(float time);
    void ActivateMagnet(float time);
    void ActivateSheield(float time);
    void ActivateSlowMo(float time);
    // Ends every effect now: the time scale back to 1, bubbles, magnet and fever line hidden, fever off,
    // no shield, icons hidden, the normal material back. Pending ends are called off.
    void DisablePowerUps();

    // Whether a kind's effect is on (its end is still to come).
    bool IsOn(PowerUps kind) const;

protected:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    void PickUp(GameObject& pickup);
    // Calls off the kind's pending end and schedules `end` after `seconds` in its place.
    using EndCall = void (*)(PowerUpsController&);
    void ScheduleEnd(PowerUps kind, float seconds, EndCall end);
    void RunEnd(size_t kind);
    void EaseTimeScale(float from, float to);
    void SetBodyMaterial(const std::shared_ptr<Material>& material);
    static bool VariantTwo();

    std::array<Tween, kPowerUpCount> _ends{};
    std::array<EndCall, kPowerUpCount> _endCalls{};  // what each pending end does
    Tween _timeScaleEase;
};
