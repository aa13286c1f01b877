#pragma once
#include "platform/math/Vector3.h"
#include <memory>
#include <span>
#include <string_view>

class Mesh;

// The runner's figure at rest: the skeleton's joints and the limbs its yarn is wound on, in runner
// units (the figure stands on its origin, feet at y 0, the head's top about 2.1 up; left is −x). The
// template builds the body from it and the yarn cooker winds the limbs' meshes.
class RunnerFigure {
public:
    struct Joint {
        const char* name;
        const char* parent;  // nullptr: under "Armature"
        Vector3 position;    // local to the parent, runner units
    };

    // A limb: the joint it hangs from and the stretch of its yarn in that joint's space, from the
    // path's start to its end. Paths run the way the body's colour gradient runs over them (legs and
    // thighs upward, the rest downward), so a shrinking string unwinds toward its start.
    struct Limb {
        const char* name;
        const char* joint;
        Vector3 from, to;
        float radiusX, radiusZ;  // of the winding: the limb's surface
        bool ball;               // a ball (the head) instead of a rod

        Vector3 middle() const { return (from + to) * 0.5f; }
        float length() const { return Vector3(to - from).magnitude(); }
        bool runsUp() const { return to.y > from.y; }
    };

    // Parents before children.
    static std::span<const Joint> Joints();
    // The eleven limbs in part order, bottom of the body first.
    static std::span<const Limb> Limbs();
    // The limb of that name; the first limb when there is none (callers check names first).
    static const Limb& FindLimb(std::string_view name);
    static bool IsLimb(std::string_view name);
    // Where a joint stands in the figure at rest (no joint turned), runner units.
    static Vector3 JointRestPosition(std::string_view joint);

    // The limb's body as a closed mesh centred on its own origin, upright along y: an elliptic
    // cylinder as long as the limb for a rod, an ellipsoid for the ball. Its surface is where the yarn
    // lies. A new mesh on each call.
    static std::shared_ptr<Mesh> LimbMesh(const Limb& limb);
};
