#pragma once
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/spline/SplineMesh.h"
#include "platform/tween/Tween.h"

class HealthListner;
class MeshGenerator;
class MeshRenderer;
class Rigidbody;
class SplineComputer;
class StringEmitter;

// One string segment of a body (a limb piece of a runner, a string piece of the motorcycle). Its yarn is
// a path mesh along a spline path; how much of the path is drawn is the part's visible health.
//
// Two values, kept apart on purpose:
//   fillMultiplier  the health, 0–1, moved by tweens (a listener's decay to 0, a heal back to 1);
//   FillAmount      the drawn fraction. The owner (runner, opponent, motorcycle) copies fillMultiplier
//                   into it on each of its updates, and setting it does all the visible work: it clips
//                   the mesh, places the emitter at the clip end, starts and stops the loose string, and
//                   drops or restores the bone.
//
// Drawing states, changed only through FillAmount:
//   Full     (shouldUpdate false, clip end 1)     → Partial when 0.005 < v < 1
//   Partial  (shouldUpdate true, clip end = fill)  → Full when v ≥ 1, Empty when v ≤ 0.005
//   Empty    (mesh object inactive, clip end 0)    → Partial when 0.005 < v < 1
// Full and Empty ignore every other value (it is stored all the same): from Full straight to 0 the string
// stays drawn, from Empty straight to 1 it stays hidden; ForceRestore passes through 0.5 for that reason.
//
// Scene structure: a path mesh below the part (the first mesh generator, normally on the child
// "String"), the bone as the part's third child, and a StringEmitter and a HealthListner among its
// children. All of it is looked up when the part first becomes active (or at its first use, if the owner
// reaches it before that).
class StringPart final : public Behaviour {
public:
    static constexpr float kEmptyFill = 0.005f;         // a fill at or below this hides the string
    static constexpr float kEmissionRearmDelay = 0.2f;  // s of unbroken decrease that re-arms emission
    static constexpr float kEmitterArmDelay = 0.1f;     // s from entering partial mode to the loose string
    static constexpr float kThicknessDelay = 0.1f;      // s a thickness change waits (later calls replace it)
    static constexpr int kBoneChildIndex = 2;

    // Found when the part first becomes active.
    Ref<MeshGenerator> dynamicMesh;
    Ref<StringEmitter> stringEmitter;

    float fillMultiplier = 1.0f;  // health, 0–1

    Vector3 bonePosition;  // bone's local position, recorded at release
    Vector3 boneRotation;  // bone's local Euler angles (degrees), recorded at release
    float emissionStopped = 0.0f;  // game time (s) the fill last stopped decreasing; 0 once re-armed
    Ref<Rigidbody> myBoneRigidbody;  // added at release; null while the bone is attached
    Vector3 originalBoneSize;        // bone's local scale when the part first became active
    Tween rebuildTween;              // the pending delayed thickness change
    bool shouldUpdate = false;       // partial mode: the mesh is clipped at the fill
    bool isDead = false;             // shrinking, empty, or marked by a listener
    // A heal has begun that FillAmount has not yet seen lift the fill: isDead still reads true until the
    // owner's next frame update, and a second yarn in between (a slow frame runs several physics steps
    // of contacts before that update) must not be spent on the same part.
    bool healStarted = false;
    // The part is damaged and no heal is on its way to it: what a yarn looks for.
    bool NeedsHeal() const { return isDead && !healStarted; }
    Ref<GameObject> boneTransform;   // the bone's object (the third child); see bone()
    bool boneReleased = false;       // the bone is detached, or there is no bone and it counts as released
    Ref<MeshRenderer> myRenderer;    // renderer of the path mesh; the owner reads its bounds

    // Scene settings, never changed during play.
    int myListnerID = 0;  // tween id of every decay and delayed decay start a listener makes for this part

    bool killed = false;          // marked by a listener; cleared by StopHealthDecrease
    bool forcedEmission = false;  // keep emitting while the fill does not fall (final roll); cleared at 0
    bool forcedRestored = false;  // set by ForceRestore until the next entry into partial mode or emptying

    // Scene settings, never changed during play.
    bool hasBone = true;
    bool isHead = false;  // the head drops its bone as soon as it shrinks and takes it back as it grows

    bool isDismounted = false;  // the string has been used up; cleared when the part is drawn again

    // Scene settings, never changed during play.
    bool shouldEmit = true;  // the emitter may be armed when partial mode begins
    int originalCount = 0;   // full copy count of channel 0 of a repeated-mesh part

    bool forcedReleased = false;  // ForceReleaseBone ran; never cleared

    // Scene setting: the path mesh is a repeated-mesh path (SplineMesh) instead of a tube. Such a part
    // clips through channel 0 (clip end and ⌊fill × originalCount⌋ copies) and keeps the generator's
    // whole range; Full gives the channel back its whole range and originalCount copies.
    bool isMeshSpline = false;

    float FillAmount() const { return _fillAmount; }
    // The drawing step; the owner calls it every update with fillMultiplier. A value ≥ 1 is stored as 1.
    void FillAmount(float value);

    // Heals: optionally cancels every tween with myListnerID (also other parts' sharing the id), clears
    // `killed`, and tweens fillMultiplier to 1 over `duration` seconds.
    void StopHealthDecrease(bool shouldKillTweens, float duration);
    // A listener's decay: after `delay` seconds of unscaled time, a linear tween of fillMultiplier from
    // its value then to 0 over `duration` seconds (the service's default time). Both carry myListnerID.
    void ScheduleDecay(float delay, float duration);
    // Full and healthy at once (fever, revive, hats, race finish, motorcycle recharge).
    void ForceRestore();
    // Whether only drawing reads the path mesh (see MeshGenerator::drawnOnly): then a run without a
    // window builds it only when asked for. The runner's final roll reads its parts' bounds, and
    // turns this off for them when it starts.
    void SetMeshDrawnOnly(bool drawnOnly);
    // Detaches the bone as a falling body (the owner's collapse).
    void ReleaseBone();
    // The final roll's release: only the head's bone drops, and no bone comes back afterwards.
    void ForceReleaseBone();
    // Changes the yarn thickness 0.1 s (scaled) later; calls within that time keep only the last value.
    // controlGroup is accepted and not used.
    void SetStringTickness(float tickness, bool controlGroup);
    // Emitter canEmit and canAdd := status, but canEmit stays off while the fill is exactly 0 or 1.
    void SetEmitting(bool status);
    void SetEmissionRate(float rate);  // seconds between two loose-string points
    void ForceStopnEmitting();         // hides the emitter's current loose string
    // The emitter becomes a swing rope hanging from `hang` (see StringEmitter::CreateSwingRope).
    void CreateSwingRope(Transform* hang);
    void ReleaseSwingRope();
    // Colours control point i with gradient(from + (to − from) × i / (n − 1)); a single point takes
    // gradient(from). During play nothing is rebuilt: the caller schedules DelayedRebuild. Outside play
    // (authoring) the mesh is taken from the child "String" and path and mesh are rebuilt at once.
    void SetPointsColor(const Gradient& gradient, float from, float to);
    // Rebuilds path and mesh after `framesDelay` frame ends (0: during the call).
    void DelayedRebuild(int framesDelay);
    void ForceRebuild();  // rebuilds path and mesh now
    // Colour of control point ⌊fill × (n − 1)⌋ (white for a path without points).
    Color GetColorAtCurrenHealth() const;
    // World length of the whole path (0 without one).
    float GetPartLenght() const;
    // Deactivates the bone's object, if the bone has been given a rigid body.
    void DisableBone();
    // Authoring: records channel 0's copy count of a repeated-mesh part and switches its auto count off.
    void GetPartSettings();

    // The part's spline path (the path mesh's), or null.
    SplineComputer* Spline() const;
    Transform* bone() const;
    HealthListner* listner() const { return _listner.get(); }

protected:
    void Start() override;

private:
    void Link();  // the first-activation lookups; runs once
    void EnterPartial();
    void ApplyHeadRule();
    void ClipMesh();
    // The clip end: the tube's, or channel 0's for a repeated-mesh part.
    double ClipEnd() const;
    void SetClipEnd(float clip);
    SplineMesh::Channel* MeshChannel() const;
    void GoFull();
    void GoEmpty();
    void PlaceEmitter();
    void RestoreBone();
    void DetachBone(Rigidbody& body);  // ReleaseBone steps shared with ForceReleaseBone
    void RebuildMesh();                // path mesh now (when drawn, for a mesh only drawing reads)
    void RebuildPathAndMesh();         // path (its colours and points) and mesh now
    void ApplyThickness(float tickness);
    Routine ArmEmitter();
    Routine RebuildAfterFrames(int framesDelay);

    float _fillAmount = 1.0f;
    Ref<HealthListner> _listner;
    bool _linked = false;
};
