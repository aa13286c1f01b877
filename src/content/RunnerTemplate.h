#pragma once
#include "CookedRunner.h"
#include <array>

class GameObject;
class Transform;
struct RunnerTuning;

// The limbs of the runner's figure, each carrying one string part: "Shin.L", "Shin.R", "Thigh.L",
// "Thigh.R", "Pelvis", "Torso", "Forearm.L", "Forearm.R", "UpperArm.L", "UpperArm.R", "Head".
const std::array<const char*, 11>& RunnerLimbNames();

// Builds the player's runner, "Player", under `parent` (the player follower, whose SplineFollower it
// takes as its follower) and returns it. Call it inside a scene or template build: every field is set
// before the runner wakes.
//
// The figure stands on its own origin, about 2.1 units tall before the runner's own scale (0.74 and
// up): a skeleton of joints under "Armature" that the animator turns, and on each limb a string part
// whose yarn is wound round it: the points `yarn` holds for the limb (the cooker's winding round the
// limb's mesh), or, when it holds none, a helix computed here. A part's children are, in order, "String"
// (local path, tube, renderer), its emitter, its bone (a solid limb piece that drops off when the part
// empties) and its listener volume. Parts are scaled in hundredths so that the body's growth of parts
// 6–10 (a few thousandths of scale) shows; their children undo that scale. The runner's object carries
// the StringCharacter, a kinematic rigid body (the level manager lets physics take it when it places the
// runner), the capsule, the animator and the colourizer; "Trigger" is the pickup volume, "PushPoint" the
// ground test's frame and "TextPoint" where collected score appears.
GameObject* BuildRunner(Transform* parent, const RunnerTuning& tuning, const CookedRunner& yarn);

struct OpponentTuning;
// Builds the race opponent, "Opponent", under `parent` (the opponent's follower) from the same figure as
// the runner: the body's tuning and yarn are the runner's, the opponent's own values (its steering rate
// and the colours it picks from) come from `opponent`. Its object is tagged "Enemy" on the layer "Enemy",
// and its part listeners are the opponent's (isAI), so a tear costs the opponent's growth.
GameObject* BuildOpponent(Transform* parent, const RunnerTuning& tuning, const CookedRunner& yarn, const OpponentTuning& opponent);
