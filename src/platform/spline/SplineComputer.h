#pragma once
#include "SplinePoint.h"
#include "SplineSample.h"
#include "platform/scene/Behaviour.h"
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <functional>
#include <vector>

// Calls made after each rebuild of a path, in the order they were added. Each listener belongs to a
// component and is dropped once that component is destroyed, so a listener never outlives its owner.
class SplineRebuildEvent {
public:
    void Add(const Component* owner, std::function<void()> call);
    void Remove(const Component* owner);
    void Invoke();
    int count() const { return static_cast<int>(_listeners.size()); }

private:
    struct Listener {
        ObjectHandle owner;
        std::function<void()> call;
    };
    std::vector<Listener> _listeners;
};

// A spline path through control points. The points are stored in the path's `space`; a rebuild turns
// them into samples and a table of distances, and every query reads that last rebuild. Changed points
// move the path at the next rebuild: RebuildImmediate, the frame update (a path rebuilds there when its
// points changed or Rebuild asked for it), or a follower or path mesh that reads the path and rebuilds
// it first. Until then queries see the path as it was. A path also rebuilds when it wakes.
//
// Samples are kept in the path's space, so a local-space path carried by a moving object (a string on a
// limb) needs no rebuild when the object moves or turns: Evaluate and Project apply the object's current
// transform. Lengths are in world units, measured at the rebuild; a local-space path rebuilds by itself
// when its object's scale changes.
//
// Percent is by arc length: percent p is the place p × length from the start along the path, so
// CalculateLength(a, b) = (b − a) × length and Travel moves by exact distances. The samples are taken at
// `sampleRate` even steps of the curve parameter per segment (denser where control points are denser);
// each sample carries its own percent. Evaluate places a point exactly on the curve.
//
// Curve types: Catmull-Rom passes through every point (uniform, open ends extended by reflection);
// B-spline is the smooth approximating curve that passes through the end points only; Bezier joins the
// points by cubic segments shaped by the points' tangents; Linear joins them by straight lines. Size,
// colour and normal are interpolated linearly between the two points of each segment.
class SplineComputer final : public Behaviour {
public:
    enum class Type { CatmullRom, BSpline, Bezier, Linear };
    enum class Space { World, Local };

    // Read at each rebuild.
    Type type = Type::CatmullRom;
    int sampleRate = 10;        // samples per segment, at least 1
    Space space = Space::World; // Local: points are relative to this object's transform
    bool closed = false;        // the last point joins back to the first
    // Only a drawnOnly path mesh reads this path (loose yarn): while the run draws nothing
    // (MeshGenerator::drawing) its frame rebuilds wait for the mesh, which rebuilds the path first.
    bool drawnOnly = false;

    // Called after every rebuild (generators and followers also notice rebuilds through version()).
    SplineRebuildEvent onRebuild;

    int pointCount() const { return static_cast<int>(_points.size()); }
    const std::vector<SplinePoint>& points() const { return _points; }  // as stored, in `space`
    // Points given and read in world space by default; Local means in the path's own space.
    SplinePoint GetPoint(int index, Space in = Space::World) const;
    Vector3 GetPointPosition(int index, Space in = Space::World) const;
    Color GetPointColor(int index) const;
    float GetPointSize(int index) const;
    void SetPoints(const std::vector<SplinePoint>& points, Space in = Space::World);
    // Room for `points` control points and their samples at the current sample rate, so a pooled path
    // filled for the first time mid-run allocates nothing.
    void Reserve(int points);
    // Writing at an index at or past the end grows the list (new points are defaults).
    void SetPoint(int index, const SplinePoint& point, Space in = Space::World);
    void SetPointPosition(int index, const Vector3& position, Space in = Space::World);
    void SetPointNormal(int index, const Vector3& normal, Space in = Space::World);
    void SetPointColor(int index, const Color& color);
    void SetPointSize(int index, float size);

    // Asks for a rebuild in this frame's update (Update, or LateUpdate when asked after it).
    void Rebuild() { _rebuildPending = true; }
    void RebuildImmediate();
    // Rebuilds now if a rebuild is waiting (asked for, or points changed); readers call it first.
    void RebuildIfPending();
    bool rebuildPending() const { return _rebuildPending || _pointsChanged; }
    // Counts rebuilds, so users can tell that the path changed.
    uint64_t version() const { return _version; }

    // The path at `percent`, clamped to [0, 1], in world space. A path without points gives this
    // object's position.
    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& out) const;
    Vector3 EvaluatePosition(double percent) const;
    // The same in the path's own space (world space for a world-space path).
    void EvaluateInPathSpace(double percent, SplineSample& out) const;
    // The place on the path nearest to a world point, searched between `from` and `to`.
    SplineSample Project(const Vector3& point, double from = 0.0, double to = 1.0) const;
    // World units along the path between two percents.
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    // The percent `distance` world units from `start` in `direction`, stopping at the ends.
    double Travel(double start, float distance, SplineDirection direction = SplineDirection::Forward) const;

    // The samples of the last rebuild, in percent order and in the path's space: segments × sampleRate
    // + 1 of them (one for a single point, none for an empty path).
    const std::vector<SplineSample>& samples() const { return _samples; }
    int sampleCount() const { return static_cast<int>(_samples.size()); }
    // Maps the path's space to world space (the identity for a world-space path).
    glm::mat4 pathToWorld() const;
    // Whether the last rebuild kept its samples relative to this object (a local-space path).
    bool samplesInLocalSpace() const { return _builtLocal; }
    // Raised by every rebuild that resamples the path; a local path remeasured for its object's new
    // scale keeps it (its samples are what they were, only lengths and percents changed).
    uint64_t shapeVersion() const { return _shapeVersion; }
    // Index of the first sample whose percent is above `percent` (sampleCount() when none is).
    int SampleIndexAbove(double percent) const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    int segmentCount() const;
    // The curve at parameter u in [0, segments], exactly, in the path's space. The fallbacks stand in
    // where the curve has no direction of its own or its normal runs along it; `speed` receives the
    // length of the curve's derivative there.
    void EvaluateParameter(double u, SplineSample& out, const Vector3& fallbackDir, const Vector3& fallbackNormal,
                           float* speed = nullptr) const;
    void ControlPoints(int segment, Vector3 (&p)[4]) const;
    void SampleSegments();
    void MeasureDistances();
    void MeasureEvenlyScaled(float scale);
    void SetPercents(const std::vector<double>& distances);
    static bool EvenScale(const glm::mat3& m, float& scale);
    void Remeasure();
    void FixDegenerateFrames();
    void ToWorld(SplineSample& s) const;
    SplineSample Fallback() const;  // in the path's space
    Vector3 ToStored(const Vector3& p, Space in) const;
    Vector3 FromStored(const Vector3& p, Space in) const;
    bool local() const { return _builtLocal; }

    std::vector<SplinePoint> _points;
    // Snapshot of the last rebuild: the points and the settings used.
    std::vector<SplinePoint> _built;
    Type _builtType = Type::CatmullRom;
    int _builtRate = 10;
    bool _builtClosed = false;
    bool _builtLocal = false;
    Vector3 _builtScale = Vector3::one();  // the object's scale when distances were measured (Local)
    uint64_t _checkedTransformVersion = ~0ull;
    std::vector<SplineSample> _samples;
    std::vector<double> _distances;  // world units from the start to each sample
    double _length = 0.0;
    // A local path's distances in its own space, measured once per rebuild (empty until then): under
    // a transform that turns and scales evenly, the world distances are these times the scale.
    std::vector<double> _ownDistances;
    bool _percentsFromOwn = false;  // the samples' percents are those of _ownDistances
    // Basis weights for each step inside a segment, kept while type and sample rate stay the same.
    struct StepBasis {
        float w[4];
        float dw[4];
        float t;
    };
    std::vector<StepBasis> _steps;
    Type _stepsType = Type::CatmullRom;
    uint64_t _version = 0;
    bool _rebuildPending = false;
    uint64_t _shapeVersion = 0;
    bool _pointsChanged = false;  // points written since the last rebuild
};
