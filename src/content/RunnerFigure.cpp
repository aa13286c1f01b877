/*
 * Describes the runner's body at rest as two constant tables, a tree of joints and the limbs that
 * hang from them, and answers questions about them. Limbs refer to joints, and joints to their
 * parents, by name. Lookups scan the tables in order, and LimbMesh builds a limb's solid shape
 * from its radii and length.
 */
#include "RunnerFigure.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include <cstring>

namespace {
// Positions are offsets from the parent joint. Parent links must end at a null parent, or
// JointRestPosition would never stop recursing.
constexpr RunnerFigure::Joint kJoints[] = {
    {"Hips", nullptr, {0.0f, 1.0f, 0.0f}},
    {"Spine", "Hips", {0.0f, 0.1f, 0.0f}},
    {"Chest", "Spine", {0.0f, 0.48f, 0.0f}},
    {"Neck", "Chest", {0.0f, 0.1f, 0.0f}},
    {"Shoulder.L", "Chest", {-0.3f, 0.0f, 0.0f}},
    {"Elbow.L", "Shoulder.L", {0.0f, -0.36f, 0.0f}},
    {"Shoulder.R", "Chest", {0.3f, 0.0f, 0.0f}},
    {"Elbow.R", "Shoulder.R", {0.0f, -0.36f, 0.0f}},
    {"Hip.L", "Hips", {-0.13f, -0.06f, 0.0f}},
    {"Knee.L", "Hip.L", {0.0f, -0.46f, 0.0f}},
    {"Hip.R", "Hips", {0.13f, -0.06f, 0.0f}},
    {"Knee.R", "Hip.R", {0.0f, -0.46f, 0.0f}},
};

// The two points are in the joint's own space. The runner's cook queues parts in this order and
// pairs them with limbs by index. A joint name missing from kJoints would place its limb from the
// origin.
constexpr RunnerFigure::Limb kLimbs[] = {
    {"Shin.L", "Knee.L", {0.0f, -0.46f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.085f, 0.085f, false},
    {"Shin.R", "Knee.R", {0.0f, -0.46f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.085f, 0.085f, false},
    {"Thigh.L", "Hip.L", {0.0f, -0.44f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.1f, 0.1f, false},
    {"Thigh.R", "Hip.R", {0.0f, -0.44f, 0.0f}, {0.0f, -0.02f, 0.0f}, 0.1f, 0.1f, false},
    {"Pelvis", "Hips", {0.0f, 0.14f, 0.0f}, {0.0f, -0.1f, 0.0f}, 0.2f, 0.14f, false},
    {"Torso", "Chest", {0.0f, 0.04f, 0.0f}, {0.0f, -0.44f, 0.0f}, 0.21f, 0.15f, false},
    {"Forearm.L", "Elbow.L", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.07f, 0.07f, false},
    {"Forearm.R", "Elbow.R", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.07f, 0.07f, false},
    {"UpperArm.L", "Shoulder.L", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.08f, 0.08f, false},
    {"UpperArm.R", "Shoulder.R", {0.0f, -0.02f, 0.0f}, {0.0f, -0.34f, 0.0f}, 0.08f, 0.08f, false},
    {"Head", "Neck", {0.0f, 0.44f, 0.0f}, {0.0f, 0.02f, 0.0f}, 0.2f, 0.2f, true},
};

constexpr int kRodSegments = 32;
constexpr int kBallSegments = 32;
constexpr int kBallRings = 24;
}  // namespace

std::span<const RunnerFigure::Joint> RunnerFigure::Joints() { return kJoints; }
std::span<const RunnerFigure::Limb> RunnerFigure::Limbs() { return kLimbs; }

const RunnerFigure::Limb& RunnerFigure::FindLimb(std::string_view name) {
    for (const Limb& limb : kLimbs) {
        if (name == limb.name) return limb;
    }
    // An unknown name yields the first entry, Shin.L, so ask IsLimb first when the name may be
    // wrong.
    return kLimbs[0];
}

bool RunnerFigure::IsLimb(std::string_view name) {
    for (const Limb& limb : kLimbs) {
        if (name == limb.name) return true;
    }
    return false;
}

Vector3 RunnerFigure::JointRestPosition(std::string_view joint) {
    for (const Joint& j : kJoints) {
        // Adds offsets up to the root: Knee.L is (0, -0.46, 0) + (-0.13, -0.06, 0) + (0, 1, 0) =
        // (-0.13, 0.48, 0).
        if (joint == j.name) return j.parent != nullptr ? Vector3(JointRestPosition(j.parent) + j.position) : j.position;
    }
    return Vector3::zero();
}

std::shared_ptr<Mesh> RunnerFigure::LimbMesh(const Limb& limb) {
    // The unit shapes (1 across, 1 tall) stretched to the limb; normals take the inverse stretch.
    std::shared_ptr<Mesh> mesh = limb.ball ? Primitives::Sphere(0.5f, kBallSegments, kBallRings)
                                           : Primitives::Cylinder(0.5f, 1.0f, kRodSegments);
    const Vector3 size(2.0f * limb.radiusX, limb.length(), 2.0f * limb.radiusZ);
    for (Vector3& v : mesh->vertices) v = Vector3::Scale(v, size);
    // Multiplying by the size instead would tip normals off the surface of a limb that is wider
    // than deep, such as the Pelvis. Radii and length must not be zero, since they divide here.
    for (Vector3& n : mesh->normals) n = Vector3(n.x / size.x, n.y / size.y, n.z / size.z).normalized();
    // The vertices were moved in place, so the unit shape's bounds no longer fit.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}
