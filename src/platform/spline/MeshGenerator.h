#pragma once
#include "SplineComputer.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <memory>

class Mesh;
class MeshFilter;

// A path mesh: a mesh made along a spline path, clipped to the part of the path between clipFrom and
// clipTo (percents; clipTo is the clip end that a shrinking string animates; nothing is drawn while clipTo
// is not above clipFrom). It writes into the mesh of
// the MeshFilter on its object (adding a filter, and giving it a mesh of its own, when there is none),
// in that object's local space. Thickness is in the path's units (world units for a world-space path).
//
// The mesh is rebuilt in LateUpdate when anything it depends on changed since the last build: the path
// (its version), the clip, the thickness, the settings of the concrete generator, or the placement of
// the path's space relative to this object. A local-space path on the generator's own object (a string
// on a limb) therefore costs nothing while the limb moves. Rebuild asks for a build anyway and
// RebuildImmediate builds now. Buffers are reused, so a steady rebuild allocates nothing. The mesh's
// bounds are a box that holds every vertex (not always the tightest one).
class MeshGenerator : public Behaviour {
public:
    Ref<SplineComputer> spline;  // the path; the one on this object when left empty
    double clipFrom = 0.0;
    double clipTo = 1.0;
    float size = 1.0f;                 // thickness multiplier, times each sample's size
    Color color = Color::white();      // multiplied into the samples' colours
    Vector2 uvOffset;
    Vector2 uvScale = Vector2::one();
    // Only drawing reads this mesh (loose yarn, the runners' and the bike's yarn until the final roll
    // reads the body's bounds): while the run draws nothing it is not built in the frame, only noted as
    // out of date, and mesh() builds it when asked for.
    bool drawnOnly = false;

    // Whether this run draws at all (false without a window). Read by drawnOnly meshes and paths.
    static inline bool drawing = true;

    void Rebuild() { _rebuildPending = true; }
    // Builds now, after rebuilding the path if its points changed or it waits for a rebuild.
    void RebuildImmediate();
    // RebuildImmediate, except that a drawnOnly mesh in a run that draws nothing only brings its path
    // up to date now (as a build would) and is built when it is next drawn or asked for.
    void RebuildNowOrWhenDrawn();
    // The generated mesh (null before the first build); a drawnOnly mesh in a run that draws nothing
    // is brought up to date first.
    Mesh* mesh();
    int buildCount() const { return _buildCount; }  // whole builds

protected:
    void Awake() override;
    void LateUpdate() override;

    // Writes the whole mesh from the path's last rebuild.
    virtual void Build(Mesh& mesh, const SplineComputer& path) = 0;
    // Called instead of Build when nothing but the path's lengths and percents changed since the last
    // build (a local path whose object changed scale): brings the mesh up to date and returns true, or
    // returns false for a whole Build. What it writes must be what Build would.
    virtual bool UpdateLengths(Mesh& mesh, const SplineComputer& path) {
        (void)mesh;
        (void)path;
        return false;
    }
    // Whether the concrete generator's own settings changed since the last build, remembering them.
    virtual bool TakeSettingsChange() { return false; }

    // The clip range as a build uses it, each end clamped to [0, 1].
    double clipStart() const;
    double clipEnd() const;
    // From the path's space (its samples, EvaluateInPathSpace) to this object's mesh space, taken at
    // the start of each build.
    const glm::mat4& toLocal() const { return _toLocal; }
    bool identityTransform() const { return _identity; }

private:
    bool Prepare();
    bool Changed();
    bool OnlyLengthsChanged(const SplineComputer& path, bool settings, const glm::mat4& toLocal) const;
    glm::mat4 PathToMesh(const SplineComputer& path) const;

    std::shared_ptr<Mesh> _mesh;
    glm::mat4 _toLocal{1.0f};
    bool _identity = true;
    bool _rebuildPending = true;
    bool _settingsChanged = false;  // seen by Changed, not yet built
    int _buildCount = 0;
    // What the last build used.
    const SplineComputer* _builtPath = nullptr;
    uint64_t _builtPathVersion = ~0ull;
    uint64_t _builtShapeVersion = ~0ull;
    uint64_t _builtTransformVersion = ~0ull;      // this object's, then the path's
    uint64_t _builtPathTransformVersion = ~0ull;
    double _builtClipFrom = -1.0, _builtClipTo = -1.0;
    float _builtSize = -1.0f;
    Color _builtColor;
    Vector2 _builtUvOffset, _builtUvScale;
};
