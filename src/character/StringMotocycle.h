#pragma once
#include "character/StringCharacter.h"
#include "platform/scene/Behaviour.h"
#include <vector>

class Collider;

// The motorcycle made of string (A/B group B only), on the runner's object. Its string parts are grouped
// in `stringPart`; their string is the bike's health and its speed: 16 full parts make health 1. The
// rider charges it with surplus yarn one group at a time, group 0 (the wheels) first.
//
// GlobalUpdateManager calls _Update each frame; the drawn string is refreshed every updateRate seconds
// of unscaled time, not every frame. Every operation allocates nothing.
class StringMotocycle final : public Behaviour {
public:
    static constexpr float kHealthPerPart = 0.0625f;  // a bike of 16 full parts has health 1
    static constexpr float kHealDuration = 0.5f;      // s a charged part takes to refill
    static constexpr float kWheelsOffTime = 0.5f;     // s, unscaled: the wheels' colliders rest while group 0 refills
    static constexpr float kHiddenFill = 0.006f;      // just above a part's empty mark: passes through partial on the way out

    // Scene settings.
    std::vector<StringCharacter::PartsGroup> stringPart;  // the bike's parts in groups; group 0 switches the wheels
    Ref<StringCharacter> myCharacter;                     // the rider; its local scale sets the thickness
    float updateRate = 0.0f;                              // s between two refreshes of the drawn string
    Ref<Collider> wheelColliderA, wheelColliderB;
    std::vector<float> originalThikness;                  // base thickness per part, across the groups in order

    float lastUpdate = 0.0f;  // unscaled time of the next refresh

    void _Update();
    // Empties the whole bike at once (also when the bike is created).
    void DisableAllParts();
    // Every dead part full again at once; the wheels' colliders back on.
    void ChargeAllParts();
    // Heals the first group that holds a dead part (later groups wait for the next call). Always true.
    bool ChargeMotocycleParts();
    // Sum of the parts' fillMultiplier × kHealthPerPart.
    float myHealth() const;
    // Each part k gets originalThikness[k] × (the rider's local scale x + 1).
    void UpdateStringThickness();

protected:
    void Awake() override;

private:
    void UpdateParts();
    void SetWheels(bool enabled);

    float _thicknessGrowth = -1.0f;  // the (rider scale + 1) the thickness was last set for
};
