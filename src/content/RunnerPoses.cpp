#include "RunnerPoses.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include <cmath>

namespace {
// Local Euler angles (degrees) of every joint, and the hips' height: a whole pose, so a clip never
// inherits a joint from the clip before it. Positive x pitches a hanging limb backward and a standing
// one forward (the joints' rest pose is upright, limbs hanging).
struct Pose {
    Vector3 hips, spine, chest, neck;
    Vector3 shoulderL, shoulderR, elbowL, elbowR;
    Vector3 hipL, hipR, kneeL, kneeR;
    float hipsHeight = 0.0f;  // offset from standing height
};

Pose Mix(const Pose& a, const Pose& b, float t) {
    const auto m = [t](const Vector3& x, const Vector3& y) { return Vector3::LerpUnclamped(x, y, t); };
    Pose p;
    p.hips = m(a.hips, b.hips);
    p.spine = m(a.spine, b.spine);
    p.chest = m(a.chest, b.chest);
    p.neck = m(a.neck, b.neck);
    p.shoulderL = m(a.shoulderL, b.shoulderL);
    p.shoulderR = m(a.shoulderR, b.shoulderR);
    p.elbowL = m(a.elbowL, b.elbowL);
    p.elbowR = m(a.elbowR, b.elbowR);
    p.hipL = m(a.hipL, b.hipL);
    p.hipR = m(a.hipR, b.hipR);
    p.kneeL = m(a.kneeL, b.kneeL);
    p.kneeR = m(a.kneeR, b.kneeR);
    p.hipsHeight = Mathf::LerpUnclamped(a.hipsHeight, b.hipsHeight, t);
    return p;
}

void Turn(const Ref<GameObject>& joint, const Vector3& euler) {
    if (GameObject* j = joint.get()) j->transform().SetLocalEulerAngles(euler);
}

void Apply(const RunnerSkeleton& s, const Pose& p) {
    Turn(s.hips, p.hips);
    Turn(s.spine, p.spine);
    Turn(s.chest, p.chest);
    Turn(s.neck, p.neck);
    Turn(s.shoulderL, p.shoulderL);
    Turn(s.shoulderR, p.shoulderR);
    Turn(s.elbowL, p.elbowL);
    Turn(s.elbowR, p.elbowR);
    Turn(s.hipL, p.hipL);
    Turn(s.hipR, p.hipR);
    Turn(s.kneeL, p.kneeL);
    Turn(s.kneeR, p.kneeR);
    if (GameObject* hips = s.hips.get()) {
        const Vector3 at = hips->transform().localPosition();
        hips->transform().SetLocalPosition(Vector3(at.x, s.hipsHeight + p.hipsHeight, at.z));
    }
}

float Phase(float normalizedTime) { return 2.0f * Mathf::PI * (normalizedTime - std::floor(normalizedTime)); }

// Airborne: knees pulled up, arms out for balance.
Pose Tuck() {
    Pose p;
    p.hipL = p.hipR = Vector3(-55, 0, 0);
    p.kneeL = p.kneeR = Vector3(85, 0, 0);
    p.shoulderL = Vector3(-20, 0, -35);
    p.shoulderR = Vector3(-20, 0, 35);
    p.elbowL = p.elbowR = Vector3(-40, 0, 0);
    p.chest = Vector3(10, 0, 0);
    return p;
}

// The healthy stride; `hurt` (the "Blend" parameter, 0–1) shortens it and bends the body over.
Pose Run(float phase, float hurt) {
    const float s = std::sin(phase);
    const float stride = 40.0f * (1.0f - 0.45f * hurt);
    Pose p;
    p.hipL = Vector3(-stride * s, 0, 0);
    p.hipR = Vector3(stride * s, 0, 0);
    // Each knee folds while its leg swings back through.
    p.kneeL = Vector3(20.0f + 55.0f * Mathf::Clamp01(s), 0, 0);
    p.kneeR = Vector3(20.0f + 55.0f * Mathf::Clamp01(-s), 0, 0);
    p.shoulderL = Vector3(0.8f * stride * s, 0, -6);
    p.shoulderR = Vector3(-0.8f * stride * s, 0, 6);
    p.elbowL = p.elbowR = Vector3(-70, 0, 0);
    p.chest = Vector3(8.0f + 14.0f * hurt, 3.0f * s, 0);
    p.neck = Vector3(-6.0f + 16.0f * hurt, 0, 0);
    p.hipsHeight = -0.04f + 0.05f * std::fabs(std::cos(phase)) - 0.06f * hurt;
    return p;
}

// One leg gone: the other pushes off in long hops while the body rocks over it.
Pose Limp(float phase) {
    const float s = std::sin(phase);
    Pose p;
    p.hipL = Vector3(-30.0f - 15.0f * s, 0, 0);
    p.kneeL = Vector3(15, 0, 0);
    p.hipR = Vector3(45.0f * s, 0, 0);
    p.kneeR = Vector3(25.0f + 50.0f * Mathf::Clamp01(-s), 0, 0);
    p.shoulderL = Vector3(-25.0f * s, 0, -25);
    p.shoulderR = Vector3(25.0f * s, 0, 25);
    p.elbowL = p.elbowR = Vector3(-60, 0, 0);
    p.chest = Vector3(18, 0, 8.0f * s);
    p.hipsHeight = -0.08f + 0.12f * Mathf::Clamp01(std::cos(phase));
    return p;
}

// No legs: the body lies low and the arms paddle it along.
Pose Crawl(float phase) {
    const float s = std::sin(phase);
    Pose p;
    p.hipsHeight = -0.6f;
    p.chest = Vector3(40, 0, 5.0f * s);
    p.neck = Vector3(-30, 0, 0);
    p.shoulderL = Vector3(-60.0f - 50.0f * s, 0, -10);
    p.shoulderR = Vector3(-60.0f + 50.0f * s, 0, 10);
    p.elbowL = Vector3(-20.0f - 20.0f * Mathf::Clamp01(-s), 0, 0);
    p.elbowR = Vector3(-20.0f - 20.0f * Mathf::Clamp01(s), 0, 0);
    p.hipL = p.hipR = Vector3(-10, 0, 0);
    return p;
}

// Down a slope: crouched, leaning back, arms spread, with a small wobble.
Pose Slide(float phase) {
    const float w = 4.0f * std::sin(phase);
    Pose p;
    p.hipsHeight = -0.3f;
    p.hipL = Vector3(-80, 0, -5);
    p.hipR = Vector3(-70, 0, 5);
    p.kneeL = Vector3(95, 0, 0);
    p.kneeR = Vector3(85, 0, 0);
    p.chest = Vector3(-12, 0, w);
    p.shoulderL = Vector3(-10, 0, -70.0f + w);
    p.shoulderR = Vector3(-10, 0, 70.0f + w);
    p.elbowL = p.elbowR = Vector3(-15, 0, 0);
    return p;
}

Pose Idle(float phase) {
    const float s = std::sin(phase);
    Pose p;
    p.chest = Vector3(2.0f * s, 0, 0);
    p.neck = Vector3(-1.5f * s, 0, 0);
    p.shoulderL = Vector3(0, 0, -5.0f - 2.0f * s);
    p.shoulderR = Vector3(0, 0, 5.0f + 2.0f * s);
    p.elbowL = p.elbowR = Vector3(-8, 0, 0);
    p.hipsHeight = 0.005f * s;
    return p;
}

Pose Ride(float phase) {
    Pose p;
    p.hipsHeight = -0.25f;
    p.hipL = p.hipR = Vector3(-80, 0, 0);
    p.kneeL = p.kneeR = Vector3(80, 0, 0);
    p.chest = Vector3(25.0f + std::sin(phase), 0, 0);
    p.shoulderL = p.shoulderR = Vector3(-65, 0, 0);
    p.elbowL = p.elbowR = Vector3(-20, 0, 0);
    return p;
}

// Up on the rear wheel: leaning back, arms stretched to the raised bar.
Pose Wheelie(float phase) {
    Pose p = Ride(phase);
    p.chest = Vector3(-5.0f + std::sin(phase), 0, 0);
    p.shoulderL = p.shoulderR = Vector3(-95, 0, 0);
    p.elbowL = p.elbowR = Vector3(-5, 0, 0);
    p.hipsHeight = -0.18f;
    return p;
}

constexpr float kRideLean = 18.0f;    // degrees the rider and the bike roll at full tilt
constexpr float kWheeliePitch = -22.0f;  // degrees the bike's nose rises in a wheelie

// The bike's frame follows the riding clips: rolled by the lean, pitched up in a wheelie.
void LeanBike(const RunnerSkeleton& s, float roll, float pitch) {
    GameObject* lean = s.bikeLean.get();
    if (lean == nullptr) return;
    // Riding straight leaves the bike's whole frame untouched: no transforms to refresh below it.
    const Quaternion q = Quaternion::Euler(pitch, 0.0f, roll);
    if (std::fabs(glm::dot(static_cast<const glm::quat&>(lean->transform().localRotation()), static_cast<const glm::quat&>(q))) < 1.0f - 1e-7f) {
        lean->transform().SetLocalRotation(q);
    }
}

Pose Dance(float phase) {
    const float s = std::sin(phase);
    Pose p;
    p.hips = Vector3(0, 0, 8.0f * s);
    p.chest = Vector3(0, 10.0f * s, -8.0f * s);
    p.shoulderL = Vector3(0, 0, -150.0f + 20.0f * s);
    p.shoulderR = Vector3(0, 0, 150.0f + 20.0f * s);
    p.elbowL = p.elbowR = Vector3(-30.0f * std::fabs(s), 0, 0);
    p.kneeL = Vector3(30.0f * Mathf::Clamp01(s), 0, 0);
    p.kneeR = Vector3(30.0f * Mathf::Clamp01(-s), 0, 0);
    p.hipsHeight = -0.05f * std::fabs(s);
    return p;
}

Pose Cry(float phase) {
    const float sob = 3.0f * std::sin(2.0f * phase);
    Pose p;
    p.chest = Vector3(25.0f + sob, 0, 0);
    p.neck = Vector3(30, 0, 0);
    p.shoulderL = Vector3(-95, 0, -15);
    p.shoulderR = Vector3(-95, 0, 15);
    p.elbowL = p.elbowR = Vector3(-95.0f + sob, 0, 0);
    p.kneeL = p.kneeR = Vector3(15, 0, 0);
    p.hipsHeight = -0.04f;
    return p;
}

// On the rope: the right arm goes up to the hang point over the first third of the clip and holds it;
// the left arm spreads, the knees draw up and the legs reach forward. Not looping: it holds the last frame.
Pose Hang(float t) {
    const float k = Mathf::Clamp01(t * 3.0f);
    Pose p;
    p.shoulderR = Vector3(-10.0f * k, 0, 170.0f * k);
    p.elbowR = Vector3(-10.0f * (1.0f - k), 0, 0);
    p.shoulderL = Vector3(-20.0f * k, 0, -60.0f * k);
    p.elbowL = Vector3(-30.0f * k, 0, 0);
    p.chest = Vector3(-8.0f * k, 0, 0);
    p.hipL = Vector3(-45.0f * k, 0, -5.0f * k);
    p.hipR = Vector3(-30.0f * k, 0, 5.0f * k);
    p.kneeL = Vector3(60.0f * k, 0, 0);
    p.kneeR = Vector3(40.0f * k, 0, 0);
    return p;
}

// Fallen off the track: limbs thrown out, the body bent back. Not looping: it holds the last frame.
Pose Fallen(float t) {
    const float k = Mathf::Clamp01(t * 2.0f);
    Pose p;
    p.chest = Vector3(-30.0f * k, 0, 0);
    p.shoulderL = Vector3(-40, 0, -120.0f * k);
    p.shoulderR = Vector3(-40, 0, 120.0f * k);
    p.hipL = Vector3(-30.0f * k, 0, -25.0f * k);
    p.hipR = Vector3(20.0f * k, 0, 25.0f * k);
    p.kneeL = p.kneeR = Vector3(40.0f * k, 0, 0);
    return p;
}

// Running clips tuck the legs in the air and still the arms once both hands are gone.
Pose Running(const Animator& a, Pose p) {
    if (a.GetBool("No Hands")) {
        p.shoulderL = p.shoulderR = p.elbowL = p.elbowR = Vector3();
    }
    if (!a.GetBool("isGrounded")) p = Mix(p, Tuck(), 0.8f);
    return p;
}

Animator::Transition On(const char* to, const char* parameter, bool value = true) {
    Animator::Transition t;
    t.to = to;
    t.parameter = parameter;
    t.value = value;
    return t;
}

Animator::State MakeState(const char* name, float length, bool loop, std::function<void(float, float)> pose,
                          std::vector<Animator::Transition> transitions) {
    Animator::State s;
    s.name = name;
    s.clip.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.pose = std::move(pose);
    s.transitions = std::move(transitions);
    return s;
}
}  // namespace

void RunnerPoses::SetUp(Animator& animator, const RunnerSkeleton& skeleton, const RunnerClipEvents& events) {
    using P = Animator::ParamType;
    for (const char* name : {"Blend", "Giant Target", "Tilt"}) animator.AddParameter(name, P::Float);
    for (const char* name : {"Full Body", "One Leg Injuried", "No Legs", "No Hands", "Sliding", "isGrounded", "isFever",
                             "Should Roll"}) {
        animator.AddParameter(name, P::Bool);
    }
    for (const char* name : {"Fall off Bike", "Get On Bike", "Idle On Moto", "Do A Wheelie", "End The Wheelie", "Dead", "dance",
                             "cry", "Swing", "Swing Ended"}) {
        animator.AddParameter(name, P::Trigger);
    }
    animator.SetBool("isGrounded", true);  // standing on the road until the run says otherwise

    Animator* a = &animator;  // the clips belong to the animator, so they never outlive it
    const RunnerSkeleton s = skeleton;
    const auto clip = [a, s](Pose (*make)(float), bool running) {
        return [a, s, make, running](float t, float /*weight*/) {
            Pose p = make(Phase(t));
            Apply(s, running ? Running(*a, p) : p);
        };
    };

    animator.AddState(MakeState("Idle", 2.0f, true, clip(Idle, false),
                                {On("Sliding", "Sliding"), On("No Legs", "No Legs"), On("One Leg Injuried", "One Leg Injuried"),
                                 On("Full Body", "Full Body")}));
    animator.AddState(MakeState("Full Body", 0.6f, true,
                                [a, s](float t, float) { Apply(s, Running(*a, Run(Phase(t), a->GetFloat("Blend")))); },
                                {On("Sliding", "Sliding"), On("No Legs", "No Legs"), On("One Leg Injuried", "One Leg Injuried")}));
    animator.AddState(MakeState("One Leg Injuried", 0.55f, true, clip(Limp, true),
                                {On("Sliding", "Sliding"), On("No Legs", "No Legs"), On("Full Body", "One Leg Injuried", false)}));
    animator.AddState(MakeState("No Legs", 0.8f, true, clip(Crawl, true),
                                {On("Sliding", "Sliding"), On("Full Body", "No Legs", false)}));
    animator.AddState(MakeState("Sliding", 1.0f, true, clip(Slide, false), {On("Full Body", "Sliding", false)}));
    // Riding: "Tilt" (0 left … 1 right, 0.5 upright) rolls the rider's hips and the bike together.
    const auto ride = [a, s](Pose (*make)(float), float pitch) {
        return [a, s, make, pitch](float t, float) {
            const float roll = (0.5f - a->GetFloat("Tilt")) * 2.0f * kRideLean;
            Pose p = make(Phase(t));
            p.hips.z += roll;
            Apply(s, p);
            LeanBike(s, roll, pitch);
        };
    };
    animator.AddState(MakeState("Ride", 1.0f, true, ride(Ride, 0.0f), {On("Full Body", "Fall off Bike"), On("Wheelie", "Do A Wheelie")}));
    animator.AddState(MakeState("Wheelie", 1.0f, true, ride(Wheelie, kWheeliePitch),
                                {On("Full Body", "Fall off Bike"), On("Ride", "End The Wheelie")}));
    animator.AddState(MakeState("Dance", 0.8f, true, clip(Dance, false), {}));
    animator.AddState(MakeState("Cry", 1.2f, true, clip(Cry, false), {}));
    animator.AddState(MakeState("Dead", 1.0f, false, [s](float t, float) { Apply(s, Fallen(t)); }, {}));
    Animator::State swing = MakeState("Swing", kSwingClipLength, false, [s](float t, float) { Apply(s, Hang(t)); },
                                      {On("Full Body", "Swing Ended")});
    const auto event = [&swing](float at, const std::function<void()>& call) {
        if (call) swing.clip.events.push_back({at, call});
    };
    event(kPauseRunningAt, events.pauseRunning);
    event(kThrowSwingRopeAt, events.throwSwingRope);
    event(kStartSwingingAt, events.startSwinging);
    animator.AddState(std::move(swing));

    animator.AddAnyStateTransition(On("Dead", "Dead"));
    animator.AddAnyStateTransition(On("Dance", "dance"));
    animator.AddAnyStateTransition(On("Cry", "cry"));
    animator.AddAnyStateTransition(On("Ride", "Get On Bike"));
    animator.AddAnyStateTransition(On("Ride", "Idle On Moto"));
    animator.AddAnyStateTransition(On("Swing", "Swing"));
    animator.Play("Idle");
}
