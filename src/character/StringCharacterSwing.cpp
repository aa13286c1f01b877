// Swinging on a rope across a gap, and launches from jump pads. Both take the runner off its normal
// running: forward travel is paused (pauseRunning) and the path follower's position is driven by a
// tween, while the runner's own physics gives the height.
//
// NOT BUILT YET: every step below is an empty placeholder, called from where its work belongs (the
// contacts, the swing clip's events, the physics step). The swing and jump-pad work fills them in;
// until then a swing trigger or a jump zone changes nothing.
#include "StringCharacter.h"
#include "platform/physics/Collider.h"

// The swing trigger's contact: drop the bike, note the rope, the swing camera, the "Swing" trigger.
void StringCharacter::Swing(float /*landPoint*/, float /*swingTime*/, Transform* /*hangP*/) {}

// The swing clip's event: the first swing of a run turns part of the body into the rope.
void StringCharacter::ThrowSwingRope() {}

// The swing clip's event: turn toward the hang point, then carry the follower to the landing point.
void StringCharacter::StartSwinging() {}

// The end of every physics step while hanging: the runner stays on the rope's sphere.
void StringCharacter::HangingStep() {}

// The "Jump Zone" contact: the pad's target and flight time, then PropulsateAt.
void StringCharacter::LaunchFromJumpZone(Collider& /*zone*/) {}

// A launch: a ballistic arc to `position`, the follower carried to targetPercent over 0.85 × time.
void StringCharacter::PropulsateAt(const Vector3& /*position*/, float /*targetPercent*/, float /*time*/) {}
