#pragma once
#include "LevelConfig.h"
#include "LevelData.h"
#include "LevelMaterials.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Material;
class SplineComputer;
class Transform;
enum class PrimitiveType;

// The runner's view of the path at one percent, in the level root's space: where the path is, the way
// the runner travels there (toward percent 0, against the path's own direction), its up and its right.
struct PathFrame {
    double percent = 0.0;
    Vector3 position;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
    Vector3 right = Vector3::right();

    Quaternion rotation() const { return Quaternion::LookRotation(forward, up); }
    // A point `lateral` to the runner's right, `height` up and `ahead` units further along its way.
    Vector3 At(float lateral, float height, float ahead = 0.0f) const {
        return position + right * lateral + up * height + forward * ahead;
    }
};

// What a kind builder works with while one level template is being built: the level root with its
// built path, the tuning and the shared materials. Builders place everything in the root's space.
class LevelBuildContext {
public:
    LevelBuildContext(Transform& root, SplineComputer& path, const LevelData& level, const LevelConfig& config,
                      LevelMaterials& materials);

    Transform& root;
    SplineComputer& path;
    const LevelData& level;
    const LevelConfig& config;
    LevelMaterials& materials;

    float pathLength() const { return _length; }
    PathFrame FrameAt(double percent) const;
    // Frames from percent a to percent b (either order, a first), both ends included, no two more than
    // `maxStep` world units apart along the path.
    std::vector<PathFrame> FramesBetween(double a, double b, float maxStep) const;
    // The percent `units` world units further along the runner's way (toward 0) from `percent`,
    // clamped to [0, 1]; negative units go back toward 1.
    double Ahead(double percent, float units) const;

    // The object's child of the root, named and posed as the file places it. Span objects stand at the
    // runner's end of the span (percent `to`), unturned, so their meshes are built in root directions.
    GameObject* CreatePlaced(const PlacedObject& object, std::string_view fallbackName);
    // A new child object with a shared mesh and material, at a local pose.
    GameObject* CreateShape(PrimitiveType type, std::string name, Transform& parent,
                            std::shared_ptr<Material> material, const Vector3& localPosition,
                            const Vector3& localScale = Vector3::one(), const Quaternion& localRotation = {});
    // A root-space point in `t`'s local space (t is a descendant of the root).
    Vector3 ToLocal(const Transform& t, const Vector3& rootPoint) const;
    // A root-space point in world space.
    Vector3 ToWorld(const Vector3& rootPoint) const;

    // The layer of that name in the loaded layer table. A name the table lacks is remembered (see
    // missingLayers) and gives "Default", so the level still builds and the checker names the fault.
    int Layer(std::string_view name);
    const std::vector<std::string>& missingLayers() const { return _missingLayers; }

private:
    float _length = 0.0f;
    std::vector<std::string> _missingLayers;
};
