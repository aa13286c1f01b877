// The opponent's swings on ropes and launches from jump pads. They are the runner's steps
// (StringCharacterSwing.cpp) without the motorcycle, the swing camera and the speed lines; the opponent
// swings at most once a run (startedSwing is never cleared) and lands from a launch without waiting for
// the ground.
//
// NOT BUILT YET: like the runner's, every step below is an empty placeholder called from where its work
// belongs (the contacts, the swing clip's events, the physics step). They are filled in from the
// runner's swing and launch operations; until then a swing trigger or a jump zone changes nothing for
// the opponent either.
#include "StringCharacterAI.h"
#include "platform/physics/Collider.h"

void StringCharacterAI::Swing(float /*landPoint*/, float /*swingTime*/, Transform* /*hangP*/) {}

void StringCharacterAI::ThrowSwingRope() {}

void StringCharacterAI::StartSwinging() {}

void StringCharacterAI::HangingStep() {}

void StringCharacterAI::LaunchFromJumpZone(Collider& /*zone*/) {}

void StringCharacterAI::PropulsateAt(const Vector3& /*position*/, float /*targetPercent*/, float /*time*/) {}
