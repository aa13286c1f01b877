#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include <functional>

class Animator;

// The joints of the runner's figure that its animation turns. Each string part hangs below one of them,
// so a turned joint carries its part's yarn, bone and listener volume with it.
struct RunnerSkeleton {
    Ref<GameObject> hips, spine, chest, neck;
    Ref<GameObject> shoulderL, shoulderR, elbowL, elbowR;
    Ref<GameObject> hipL, hipR, kneeL, kneeR;
    float hipsHeight = 1.0f;  // the hips' local height when standing, runner units
};

// The runner's animator: the parameters the runner and the later steps drive, the states, their
// transitions, and the procedural clips that swing the joints.
//
// States: "Idle" (before the run), "Full Body" (running; "Blend" bends it toward a hurt, heavier
// gait), "One Leg Injuried" (a limp), "No Legs" (pulling along on the arms), "Sliding" (crouched down a
// slope), "Ride" (on the motorcycle), "Dance" and "Cry" (race finish), "Dead" (fell off). Running
// states follow the bools "Full Body", "One Leg Injuried", "No Legs" and "Sliding"; the triggers
// "dance", "cry", "Dead" and "Get On Bike" are taken from any state; "Fall off Bike" leaves the ride.
// "isGrounded" false tucks the legs of every running clip; "No Hands" stills the arms. "Swing" (a
// trigger from any state) throws the right arm up to the rope and holds the hanging pose until "Swing
// Ended" runs again; "Should Roll" is the launch's flag, which no state reads.
// What the runner's clips call at their events. The swing clip calls pauseRunning as it starts, then
// throwSwingRope as the arm goes up, then startSwinging once the hand holds the rope; an empty call is
// skipped.
struct RunnerClipEvents {
    std::function<void()> pauseRunning, throwSwingRope, startSwinging;
};

class RunnerPoses {
public:
    // Seconds into the swing clip of its events, in the order they must come: running is paused before
    // the hanging can start.
    static constexpr float kPauseRunningAt = 0.02f;
    static constexpr float kThrowSwingRopeAt = 0.08f;
    static constexpr float kStartSwingingAt = 0.15f;
    static constexpr float kSwingClipLength = 0.5f;

    static void SetUp(Animator& animator, const RunnerSkeleton& skeleton, const RunnerClipEvents& events = {});
};
