#pragma once
#include "MeshGenerator.h"
#include <vector>

// A tube along the path: a ring of `sides` + 1 vertices (the seam is doubled for the uvs) at the clip
// start, at every path sample strictly inside the clip range, and at the clip end. So the tube has
//   rings = 2 + (samples with clipFrom < percent < clipTo)    (the path's sampleCount() when unclipped)
//   vertices = rings × (sides + 1), plus 2 × (sides + 2) with caps,
//   triangles = (rings − 1) × sides × 2, plus 2 × sides with caps.
// The ring radius is size × the sample's size / 2, so `size` is the tube's thickness (diameter) at
// sample size 1. Each vertex takes its sample's colour times `color`.
//
// UVs: u runs along the path, v once around the tube (0 to 1, × uvScale.y + uvOffset.y). u is, by
// uvMode (× uvScale.x + uvOffset.x):
//   Clip          the sample's percent of the whole path, so the texture stays put as the clip moves;
//   UniformClip   the distance from the path's start in world units, so the texture keeps its scale
//                 whatever the path's length;
//   Clamp         0 at the clip start to 1 at the clip end;
//   UniformClamp  the distance from the clip start in world units.
class TubeGenerator final : public MeshGenerator {
public:
    enum class UVMode { Clip, UniformClip, Clamp, UniformClamp };

    int sides = 8;            // at least 3
    bool caps = false;        // flat discs closing both ends (never on a closed path)
    UVMode uvMode = UVMode::Clip;
    float rotation = 0.0f;    // degrees the rings are turned about the path

protected:
    void Build(Mesh& mesh, const SplineComputer& path) override;
    // The rings stay where they are: the end rings are written again (their place is a percent), the
    // others get their u anew.
    bool UpdateLengths(Mesh& mesh, const SplineComputer& path) override;
    bool TakeSettingsChange() override;

private:
    void WriteRing(Mesh& mesh, size_t ring, const SplineSample& s, float u);
    void WriteCap(Mesh& mesh, size_t firstVertex, size_t ringVertex, bool atEnd);
    void WriteTriangles(Mesh& mesh, size_t rings, bool withCaps);
    void RewriteU(Mesh& mesh, size_t ring, float u);
    void WriteEnds(Mesh& mesh, const SplineComputer& path, size_t rings, bool withCaps, double from, double to, float length);
    float UAlong(double percent, double from, double to, float length) const;
    // Which samples carry rings between the clip ends: [first, end).
    void InnerRings(const SplineComputer& path, double from, double to, size_t& first, size_t& end) const;

    std::vector<Vector2> _circle;  // (cos, sin) of each side's angle, sides + 1 entries
    Vector3 _startFacing, _endFacing;  // path direction at the end rings, in mesh space
    int _circleSides = -1;
    float _circleRotation = 0.0f;
    // The index buffer is rewritten only when the tube's shape (ring count, sides, caps) changes.
    size_t _indexedRings = 0;
    int _indexedSides = -1;
    bool _indexedCaps = false;
    // Settings of the last build.
    int _builtSides = -1;
    bool _builtCaps = false;
    UVMode _builtUvMode = UVMode::Clip;
    float _builtRotation = 0.0f;
    Vector3 _lo, _hi;  // bounds gathered while writing
    // The last build's rings: its inner samples and their bounds, for UpdateLengths.
    size_t _builtInFirst = 0, _builtInEnd = 0;
    bool _builtEmpty = true;
    Vector3 _innerLo, _innerHi;
};
