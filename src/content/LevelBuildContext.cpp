/*
 * Gives builders poses along the path and creates their objects under the level root. FrameAt
 * turns a world-space path sample into a root-space frame, and FramesBetween and CreatePlaced rest
 * on it. The length is measured once, in the constructor, so the path must be built by then. The
 * arguments are kept as references and must outlive the context.
 */
#include "LevelBuildContext.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>
#include <cmath>

LevelBuildContext::LevelBuildContext(Transform& root_, SplineComputer& path_, const LevelData& level_,
                                     const LevelConfig& config_, LevelMaterials& materials_)
    : root(root_), path(path_), level(level_), config(config_), materials(materials_) {
    _length = path.CalculateLength();
}

PathFrame LevelBuildContext::FrameAt(double percent) const {
    const SplineSample s = path.Evaluate(percent);
    PathFrame f;
    f.percent = std::clamp(percent, 0.0, 1.0);
    f.position = root.InverseTransformPoint(s.position);
    f.forward = root.InverseTransformDirection(s.direction * -1.0f).normalized();
    f.up = root.InverseTransformDirection(s.normal).normalized();
    // The order of the cross product sets the side: up (0,1,0) and forward (0,0,1) give (1,0,0).
    // Swapped, lateral offsets would be mirrored.
    f.right = Vector3::Cross(f.up, f.forward).normalized();
    return f;
}

std::vector<PathFrame> LevelBuildContext::FramesBetween(double a, double b, float maxStep) const {
    // Checked levels are at most a few thousand units long; the cap keeps an unchecked path from asking
    // for more frames than an int counts.
    constexpr double kMaxSteps = 1e6;
    // With a length of 200, a = 0.5, b = 0.4 and maxStep 3, this is 20 units, so 7 steps and 8
    // frames about 2.86 units apart.
    const double units = std::abs(b - a) * _length;
    const double wanted = std::ceil(units / std::max(maxStep, 0.01f));
    // clamp lets NaN through, and casting NaN or infinity to int is undefined, so such values take
    // the cap first. At least one step means a == b still gives two frames.
    const int steps = static_cast<int>(std::clamp(std::isfinite(wanted) ? wanted : kMaxSteps, 1.0, kMaxSteps));
    std::vector<PathFrame> frames;
    frames.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) frames.push_back(FrameAt(a + (b - a) * i / steps));
    return frames;
}

double LevelBuildContext::Ahead(double percent, float units) const {
    if (_length <= 0.0f) return percent;
    // Subtracts because the runner heads toward 0: from 0.5, 10 units on a path of 200 give 0.45.
    return std::clamp(percent - units / _length, 0.0, 1.0);
}

// The first placement present wins: an explicit position, then a percent, then a span. With none
// of them the object stands on the path at percent 0, and its lateral and height are not used.
GameObject* LevelBuildContext::CreatePlaced(const PlacedObject& object, std::string_view fallbackName) {
    GameObject* go = GameObject::Create(object.name.empty() ? std::string(fallbackName) : object.name, &root);
    Transform& t = go->transform();
    if (object.position) {
        t.SetLocalPosition(*object.position);
        t.SetLocalRotation(Quaternion::Euler(object.rotation));
    } else if (object.percent) {
        const PathFrame f = FrameAt(*object.percent);
        t.SetLocalPosition(f.At(object.lateral, object.height));
        // The object's own rotation is applied inside the frame, so it is relative to the runner's
        // way and not to the root's axes.
        t.SetLocalRotation(f.rotation() * Quaternion::Euler(object.rotation));
    } else if (object.to > object.from) {
        t.SetLocalPosition(FrameAt(object.to).At(object.lateral, object.height));
    } else {
        t.SetLocalPosition(FrameAt(0.0).position);
    }
    return go;
}

GameObject* LevelBuildContext::CreateShape(PrimitiveType type, std::string name, Transform& parent,
                                           std::shared_ptr<Material> material, const Vector3& localPosition,
                                           const Vector3& localScale, const Quaternion& localRotation) {
    GameObject* go = Primitives::CreateObject(type, std::move(name), &parent, std::move(material));
    // The layer is copied once, at creation, so give the parent its layer before adding shapes.
    go->layer = parent.gameObject().layer;
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalRotation(localRotation);
    go->transform().SetLocalScale(localScale);
    return go;
}

Vector3 LevelBuildContext::ToLocal(const Transform& t, const Vector3& rootPoint) const {
    return t.InverseTransformPoint(root.TransformPoint(rootPoint));
}

Vector3 LevelBuildContext::ToWorld(const Vector3& rootPoint) const { return root.TransformPoint(rootPoint); }

int LevelBuildContext::Layer(std::string_view name) {
    const int layer = LayerMask::NameToLayer(name);
    if (layer >= 0) return layer;
    // Each missing name is kept once, in the order first asked for, however often builders repeat
    // it.
    if (std::find(_missingLayers.begin(), _missingLayers.end(), name) == _missingLayers.end()) {
        _missingLayers.emplace_back(name);
    }
    return 0;
}
