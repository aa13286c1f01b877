// The motorcycle made of string (A/B group B only): boarding, riding, falling off, and the yarn that
// charges it. In group A there is no motorcycle; every step checks the group first.
//
// NOT BUILT YET: the group test, the riding speed and the surplus-yarn rule are here, but every step
// after them is an empty placeholder, called from where its work belongs (set-up, the frame step,
// healing, contacts, the finishes). The riding work fills them in; until then the runner never rides.
#include "StringCharacter.h"
#include "services/ABTestManager.h"

namespace {
constexpr float kBikeBaseSpeed = 20.0f;       // units/s of an empty bike …
constexpr float kBikeSpeedPerHealth = 4.0f;   // … and more with every unit of the bike's health
constexpr float kBikeChargeFromGrowth = 0.5f; // surplus yarn charges the bike from half of full growth
}  // namespace

bool StringCharacter::InGroupB() const {
    return ABTestManager::agent != nullptr && ABTestManager::agent->controlGroup == ABTestGroup::B;
}

float StringCharacter::BikeTargetSpeed() const { return kBikeBaseSpeed + kBikeSpeedPerHealth * BikeHealth(); }

void StringCharacter::SendSurplusYarnToBike() {
    if (scaleTarget < kBikeChargeFromGrowth * maxScaleReachingTime || !InGroupB()) return;
    if (!isOnBike && !startedSwing && !isFinalRun && !shouldBeFinalRun) GetOnBike();
    if (isFinalRun) HideBike();
    if (!startedSwing) ChargeBike();
}

// Bonus levels and the start-with-motorcycle reward: the runner starts half grown, on the bike.
void StringCharacter::StartWithMoto() {}

// Boarding: the bike back under the runner, the motorcycle camera, the riding constraints.
void StringCharacter::GetOnBike() {}

// Falling off: the bike drops away as a physics object; destroyStrings empties it.
void StringCharacter::GetRidOfBike(bool /*destroyStrings*/) {}

// Set-up in group B: the bike on this object, its place and parent recorded.
void StringCharacter::TakeBike() {}

// Each frame while riding: the wheelie, the lean, the tyres.
void StringCharacter::MotorcycleFrameStep() {}

// The bike's health: its parts' string × 0.0625 (a bike of 16 full parts has 1).
float StringCharacter::BikeHealth() const { return 0.0f; }

void StringCharacter::HideBike() {}

// Surplus yarn heals the bike's first damaged group.
void StringCharacter::ChargeBike() {}

// The bike's string follows the rider's size.
void StringCharacter::UpdateBikeThickness() {}
