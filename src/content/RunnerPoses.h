#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

class Animator;

// The joints of the runner's figure that its animation turns. Each string part hangs below one of them,
// so a turned joint carries its part's yarn, bone and listener volume with it.
struct RunnerSkeleton {
    Ref<GameObject> hips, spine, chest, neck;
    Ref<GameObject> shoulderL, shoulderR, elbowL, elbowR;
    Ref<GameObject> hipL, hipR, kneeL, kneeR;
    float hipsHeight = 1.0f;  // the hips' local height when standing, runner units
    Ref<GameObject> bikeLean;  // the motorcycle's frame (group B), leaned and pitched by the riding poses
};

// The runner's animator: the parameters the runner and the later steps drive, the states, their
// transitions, and the procedural clips that swing the joints.
//
// States: "Idle" (before the run), "Full Body" (running; "Blend" bends it toward a hurt, heavier
// gait), "One Leg Injuried" (a limp), "No Legs" (pulling along on the arms), "Sliding" (crouched down a
// slope), "Ride" (on the motorcycle; "Tilt" leans rider and bike), "Wheelie" (up on the rear wheel), "Dance" and "Cry" (race finish), "Dead" (fell off). Running
// states follow the bools "Full Body", "One Leg Injuried", "No Legs" and "Sliding"; the triggers
// "dance", "cry", "Dead", "Get On Bike" and "Idle On Moto" are taken from any state; "Do A Wheelie" and
// "End The Wheelie" go from the ride to the wheelie and back; "Fall off Bike" leaves either.
// "isGrounded" false tucks the legs of every running clip; "No Hands" stills the arms.
class RunnerPoses {
public:
    static void SetUp(Animator& animator, const RunnerSkeleton& skeleton);
};
