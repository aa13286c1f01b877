/*
 * Turns a list of spline points into samples at even parameter steps with world distances and
 * percents, and answers queries by percent of the length. Setters only change _points and mark the
 * path; RebuildImmediate copies them into _built, then samples, measures and straightens the
 * frames before telling listeners. Queries read that copy and the samples, so they describe the
 * last rebuild until the next one. Samples stay in the path's space, and ToWorld places a result
 * with the object's current transform. When only the object's scale changes, Remeasure renews the
 * distances alone.
 */
#include "SplineComputer.h"
#include "MeshGenerator.h"
#include <algorithm>
#include <cmath>

namespace {
struct Basis {
    float w[4];
    float dw[4];
};

// At t = 0 Catmull-Rom gives 0, 1, 0, 0, so the curve passes through its points; at t = 0.5 it
// gives -0.0625, 0.5625, 0.5625, -0.0625. B-spline gives 1/6, 4/6, 1/6, 0 at t = 0 and only runs
// near its inner points. Linear leaves the switch and blends the two middle points.
Basis Weights(SplineComputer::Type type, float t) {
    const float t2 = t * t, t3 = t2 * t, s = 1.0f - t;
    switch (type) {
        case SplineComputer::Type::CatmullRom:
            return {{0.5f * (-t + 2.0f * t2 - t3), 0.5f * (2.0f - 5.0f * t2 + 3.0f * t3),
                     0.5f * (t + 4.0f * t2 - 3.0f * t3), 0.5f * (t3 - t2)},
                    {0.5f * (-1.0f + 4.0f * t - 3.0f * t2), 0.5f * (-10.0f * t + 9.0f * t2),
                     0.5f * (1.0f + 8.0f * t - 9.0f * t2), 0.5f * (3.0f * t2 - 2.0f * t)}};
        case SplineComputer::Type::BSpline:
            return {{s * s * s / 6.0f, (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f,
                     (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f, t3 / 6.0f},
                    {-0.5f * s * s, 0.5f * (3.0f * t2 - 4.0f * t), 0.5f * (-3.0f * t2 + 2.0f * t + 1.0f), 0.5f * t2}};
        case SplineComputer::Type::Bezier:
            return {{s * s * s, 3.0f * t * s * s, 3.0f * t2 * s, t3},
                    {-3.0f * s * s, 3.0f * s * s - 6.0f * t * s, 6.0f * t * s - 3.0f * t2, 3.0f * t2}};
        case SplineComputer::Type::Linear:
            break;
    }
    return {{0.0f, s, t, 0.0f}, {0.0f, -1.0f, 1.0f, 0.0f}};
}

// `n` made unit and perpendicular to the unit `dir`; when it runs along `dir`, `fallback` is used the
// same way, and failing that any perpendicular.
Vector3 Perpendicular(const Vector3& n, const Vector3& dir, const Vector3& fallback) {
    for (const Vector3& candidate : {n, fallback}) {
        const Vector3 o = candidate - dir * Vector3::Dot(candidate, dir);
        const float m = o.magnitude();
        if (m > 1e-4f) return o * (1.0f / m);
    }
    // Up is used only while the direction is not close to it: with |dir.y| below 0.9 at least
    // sqrt(1 - 0.81), about 0.44, of the axis is left to normalize.
    const Vector3 axis = std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::forward();
    return Vector3(axis - dir * Vector3::Dot(axis, dir)).normalized();
}

bool IsZero(const Vector3& v) { return v.sqrMagnitude() < 1e-12f; }

// The 3x3 part leaves out the translation but keeps the scale, so callers that need a unit vector
// normalize the result.
Vector3 TransformVector(const glm::mat4& m, const Vector3& v) { return Vector3(glm::mat3(m) * static_cast<const glm::vec3&>(v)); }
Vector3 TransformPoint(const glm::mat4& m, const Vector3& p) {
    return Vector3(glm::vec3(m * glm::vec4(static_cast<const glm::vec3&>(p), 1.0f)));
}
}  // namespace


// The owner is kept as a handle, so a destroyed owner can be noticed later. Adding the same owner
// twice calls it twice, and Remove clears all of its calls.
void SplineRebuildEvent::Add(const Component* owner, std::function<void()> call) {
    if (owner == nullptr || !call) return;
    _listeners.push_back({owner->handle(), std::move(call)});
}

void SplineRebuildEvent::Remove(const Component* owner) {
    if (owner == nullptr) return;
    const ObjectHandle h = owner->handle();
    for (Listener& l : _listeners) {
        if (l.owner == h) l.call = nullptr;  // compacted by the next Invoke, so removal is safe inside a call
    }
}

// The size is read again on each step, so a listener added during the pass is called in that same
// pass.
void SplineRebuildEvent::Invoke() {
    // Index loop: a listener may add or remove listeners while it runs.
    for (size_t i = 0; i < _listeners.size(); ++i) {
        if (_listeners[i].call && _listeners[i].owner.alive()) {
            auto call = _listeners[i].call;  // a copy survives the vector growing during the call
            call();
        }
    }
    std::erase_if(_listeners, [](const Listener& l) { return !l.call || !l.owner.alive(); });
}


// Points are stored in the path's own space, so only a world position given to a local path needs
// converting; a world path ignores the object's transform.
Vector3 SplineComputer::ToStored(const Vector3& p, Space in) const {
    if (space == Space::World || in == Space::Local) return p;
    return transform().InverseTransformPoint(p);
}

Vector3 SplineComputer::FromStored(const Vector3& p, Space in) const {
    if (space == Space::World || in == Space::Local) return p;
    return transform().TransformPoint(p);
}

SplinePoint SplineComputer::GetPoint(int index, Space in) const {
    if (index < 0 || index >= pointCount()) return {};
    SplinePoint p = _points[static_cast<size_t>(index)];
    if (space == Space::Local && in == Space::World) {
        const glm::mat4& m = transform().localToWorldMatrix();
        p.position = TransformPoint(m, p.position);
        p.normal = TransformVector(m, p.normal).normalized();
        // Tangents are not normalized, because their length shapes a bezier segment and must scale
        // with the positions.
        p.tangent = TransformVector(m, p.tangent);
        p.tangent2 = TransformVector(m, p.tangent2);
    }
    return p;
}

Vector3 SplineComputer::GetPointPosition(int index, Space in) const {
    if (index < 0 || index >= pointCount()) return Vector3::zero();
    return FromStored(_points[static_cast<size_t>(index)].position, in);
}

Color SplineComputer::GetPointColor(int index) const {
    if (index < 0 || index >= pointCount()) return Color::white();
    return _points[static_cast<size_t>(index)].color;
}

float SplineComputer::GetPointSize(int index) const {
    if (index < 0 || index >= pointCount()) return 1.0f;
    return _points[static_cast<size_t>(index)].size;
}

void SplineComputer::SetPoints(const std::vector<SplinePoint>& points, Space in) {
    _points.assign(points.begin(), points.end());  // keeps capacity: no allocation when it fits
    if (space == Space::Local && in == Space::World) {
        const glm::mat4 m = transform().worldToLocalMatrix();
        for (SplinePoint& p : _points) {
            p.position = TransformPoint(m, p.position);
            p.normal = TransformVector(m, p.normal).normalized();
            p.tangent = TransformVector(m, p.tangent);
            p.tangent2 = TransformVector(m, p.tangent2);
        }
    }
    // Samples, distances and length still describe the old points until the next rebuild.
    _pointsChanged = true;
}

void SplineComputer::Reserve(int points) {
    if (points <= 0) return;
    const auto n = static_cast<size_t>(points);
    _points.reserve(n);
    _built.reserve(n);
    // Sized for an open path: 5 points at rate 10 give 4 * 10 + 1 = 41 samples.
    const size_t samples = (n - 1) * static_cast<size_t>(std::max(sampleRate, 1)) + 1;
    _samples.reserve(samples);
    _distances.reserve(samples);
    _steps.reserve(static_cast<size_t>(std::max(sampleRate, 1)) + 1);
}

void SplineComputer::SetPoint(int index, const SplinePoint& point, Space in) {
    if (index < 0) return;
    // Growing fills the gap with default points: index 5 on a path of 2 points leaves 2, 3 and 4
    // at their defaults.
    if (index >= pointCount()) _points.resize(static_cast<size_t>(index) + 1);
    SplinePoint& p = _points[static_cast<size_t>(index)];
    p = point;
    if (space == Space::Local && in == Space::World) {
        const glm::mat4 m = transform().worldToLocalMatrix();
        p.position = TransformPoint(m, p.position);
        p.normal = TransformVector(m, p.normal).normalized();
        p.tangent = TransformVector(m, p.tangent);
        p.tangent2 = TransformVector(m, p.tangent2);
    }
    _pointsChanged = true;
}

void SplineComputer::SetPointPosition(int index, const Vector3& position, Space in) {
    if (index < 0) return;
    if (index >= pointCount()) _points.resize(static_cast<size_t>(index) + 1);
    _points[static_cast<size_t>(index)].position = ToStored(position, in);
    _pointsChanged = true;
}

void SplineComputer::SetPointNormal(int index, const Vector3& normal, Space in) {
    if (index < 0) return;
    if (index >= pointCount()) _points.resize(static_cast<size_t>(index) + 1);
    Vector3 n = normal;
    if (space == Space::Local && in == Space::World) n = transform().InverseTransformDirection(normal);
    _points[static_cast<size_t>(index)].normal = n.normalized();
    _pointsChanged = true;
}

void SplineComputer::SetPointColor(int index, const Color& color) {
    if (index < 0) return;
    if (index >= pointCount()) _points.resize(static_cast<size_t>(index) + 1);
    _points[static_cast<size_t>(index)].color = color;
    _pointsChanged = true;
}

void SplineComputer::SetPointSize(int index, float size) {
    if (index < 0) return;
    if (index >= pointCount()) _points.resize(static_cast<size_t>(index) + 1);
    _points[static_cast<size_t>(index)].size = size;
    _pointsChanged = true;
}


// Counts the points of the last rebuild, not those set since: 4 points make 3 segments open and 4
// closed.
int SplineComputer::segmentCount() const {
    const int n = static_cast<int>(_built.size());
    if (n < 2) return 0;
    return _builtClosed ? n : n - 1;
}

glm::mat4 SplineComputer::pathToWorld() const {
    return local() ? transform().localToWorldMatrix() : glm::mat4(1.0f);
}

void SplineComputer::RebuildIfPending() {
    if (rebuildPending()) RebuildImmediate();
}

void SplineComputer::RebuildImmediate() {
    // Cleared first, so a point changed by a listener during onRebuild marks the path again and is
    // not lost.
    _rebuildPending = false;
    _pointsChanged = false;
    // Later setters must not touch what the samples were made from, since queries look up a place
    // in the samples and then evaluate the curve from these points.
    _built.assign(_points.begin(), _points.end());
    _builtType = type;
    _builtRate = std::max(sampleRate, 1);
    _builtClosed = closed && _built.size() >= 2;
    _builtLocal = space == Space::Local;
    _builtScale = transform().lossyScale();
    _checkedTransformVersion = transform().version();

    SampleSegments();
    // MeasureEvenlyScaled reuses these distances while their count matches, so without clearing
    // them a new shape with the same number of samples would keep the old lengths.
    _ownDistances.clear();
    _percentsFromOwn = false;
    MeasureDistances();
    FixDegenerateFrames();
    // Raised only here, while _version also rises in Remeasure; a mesh generator checks both to
    // see that only lengths changed.
    ++_shapeVersion;
    ++_version;
    onRebuild.Invoke();
}

// A local path whose object changed scale: its samples, in the path's space, are what they were; only
// the world-unit distances (and the percents they give) change. So they alone are measured again,
// which gives exactly what a whole rebuild would, unless settings changed since that wait for one.
void SplineComputer::Remeasure() {
    // Applies the same limits as RebuildImmediate, so a sampleRate of 0 counts as 1 and is no
    // change.
    const bool sameSettings = type == _builtType && std::max(sampleRate, 1) == _builtRate &&
                              (closed && _built.size() >= 2) == _builtClosed && (space == Space::Local) == _builtLocal;
    if (!sameSettings) {
        RebuildImmediate();
        return;
    }
    _builtScale = transform().lossyScale();
    _checkedTransformVersion = transform().version();
    MeasureDistances();
    ++_version;
    onRebuild.Invoke();
}

// Samples every segment at `_builtRate` even parameter steps, plus the path's last point. The control
// points and the basis weights of a step are shared by all samples that use them.
void SplineComputer::SampleSegments() {
    const int segments = segmentCount();
    // One extra sample for the path's end: 3 segments at rate 10 give 31. A single point has no
    // segments and gives 1.
    const size_t count = _built.empty() ? 0 : static_cast<size_t>(segments * _builtRate + 1);
    _samples.resize(count);
    _distances.resize(count);
    if (count == 0) return;
    if (count == 1) {
        EvaluateParameter(0.0, _samples[0], Vector3::zero(), Vector3::up());
        return;
    }
    const size_t steps = static_cast<size_t>(_builtRate) + 1;
    // The weights depend only on the type and rate, so the table is kept across rebuilds until one
    // of them changes.
    if (_steps.size() != steps || _stepsType != _builtType) {
        _steps.resize(steps);
        for (size_t i = 0; i < steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(_builtRate);
            const Basis b = Weights(_builtType, t);
            std::copy(b.w, b.w + 4, _steps[i].w);
            std::copy(b.dw, b.dw + 4, _steps[i].dw);
            _steps[i].t = t;
        }
        _stepsType = _builtType;
    }

    const int n = static_cast<int>(_built.size());
    Vector3 previousDir = Vector3::zero();
    Vector3 previousNormal = _built[0].normal;
    size_t k = 0;
    for (int seg = 0; seg < segments; ++seg) {
        Vector3 cp[4];
        ControlPoints(seg, cp);
        // Relative to one control point (the weights sum to 1, their derivatives to 0): far from the
        // origin this keeps the precision, and coincident points give exactly their position.
        const Vector3 base = _builtType == Type::Bezier ? cp[0] : cp[1];
        for (Vector3& c : cp) c = c - base;
        const SplinePoint& a = _built[static_cast<size_t>(seg)];
        const SplinePoint& c = _built[static_cast<size_t>((seg + 1) % n)];
        // A joint is written once, as t = 0 of the next segment, which keeps the count at segments
        // * rate + 1.
        const size_t last = seg + 1 == segments ? steps : steps - 1;  // the final segment also writes t = 1
        for (size_t i = 0; i < last; ++i, ++k) {
            const StepBasis& b = _steps[i];
            SplineSample& out = _samples[k];
            const Vector3 pos = base + cp[0] * b.w[0] + cp[1] * b.w[1] + cp[2] * b.w[2] + cp[3] * b.w[3];
            const Vector3 deriv = cp[0] * b.dw[0] + cp[1] * b.dw[1] + cp[2] * b.dw[2] + cp[3] * b.dw[3];
            const float speed2 = deriv.sqrMagnitude();
            out.position = pos;
            // Where the curve stands still the last direction carries on; at the very start it
            // stays zero, which FixDegenerateFrames looks for.
            out.direction = speed2 > 1e-12f ? Vector3(deriv * (1.0f / std::sqrt(speed2))) : previousDir;  // one division, not three
            const Vector3 normal = a.normal + (c.normal - a.normal) * b.t;
            if (IsZero(out.direction)) {
                out.normal = normal.normalized();
            } else {
                // Perpendicular, the cheap way first.
                const Vector3 o = normal - out.direction * Vector3::Dot(normal, out.direction);
                const float m2 = o.sqrMagnitude();
                // The limit on the square is 1e-8, a length of 1e-4 as in Perpendicular, so that
                // slower call is left for normals nearly along the direction.
                out.normal = m2 > 1e-8f ? Vector3(o * (1.0f / std::sqrt(m2))) : Perpendicular(normal, out.direction, previousNormal);
            }
            out.size = a.size + (c.size - a.size) * b.t;
            out.color = Color(a.color.r + (c.color.r - a.color.r) * b.t, a.color.g + (c.color.g - a.color.g) * b.t,
                              a.color.b + (c.color.b - a.color.b) * b.t, a.color.a + (c.color.a - a.color.a) * b.t);
            previousDir = out.direction;
            previousNormal = out.normal;
        }
    }
}

// World-unit distances from the start, with the object's transform as it is now for a local path.
void SplineComputer::MeasureDistances() {
    const size_t count = _samples.size();
    if (count == 0) {
        _length = 0.0;
        return;
    }
    _distances[0] = 0.0;
    if (local()) {
        const glm::mat3 m(transform().localToWorldMatrix());
        float scale = 0.0f;
        if (EvenScale(m, scale)) {
            MeasureEvenlyScaled(scale);
            return;
        }
        // An uneven scale stretches parts of the path differently, so percents from the path's own
        // lengths no longer hold.
        _percentsFromOwn = false;
        for (size_t k = 1; k < count; ++k) {
            const glm::vec3 d = m * static_cast<const glm::vec3&>(Vector3(_samples[k].position - _samples[k - 1].position));
            _distances[k] = _distances[k - 1] + glm::length(d);
        }
    } else {
        for (size_t k = 1; k < count; ++k) {
            _distances[k] = _distances[k - 1] + Vector3::Distance(_samples[k - 1].position, _samples[k].position);
        }
    }
    _length = _distances[count - 1];
    SetPercents(_distances);
}

// Each sample's share of the way along distances (from the start to each sample), the last exactly 1;
// evenly spread where the path has no length.
void SplineComputer::SetPercents(const std::vector<double>& distances) {
    const size_t count = _samples.size();
    const double length = distances[count - 1];
    // Without length the samples are spread by index: 5 of them get 0, 0.25, 0.5, 0.75 and 1. That
    // avoids dividing by zero and keeps the percents rising for SampleIndexAbove.
    for (size_t k = 0; k < count; ++k) {
        if (count == 1) _samples[k].percent = 0.0;
        else if (length > 1e-9) _samples[k].percent = distances[k] / length;
        else _samples[k].percent = static_cast<double>(k) / static_cast<double>(count - 1);
    }
    if (count > 1) _samples[count - 1].percent = 1.0;
}

// A path whose object grows evenly (the runner's strings, every frame of a growth) is measured again
// without a square root per sample: a length in the path's own space times the scale is its length in
// the world, and the percents, which the scale does not change, are worked out once per rebuild.
void SplineComputer::MeasureEvenlyScaled(float scale) {
    const size_t count = _samples.size();
    // The sizes differ only after RebuildImmediate cleared the list, so the square roots are done
    // once per shape.
    if (_ownDistances.size() != count) {
        _ownDistances.resize(count);
        _ownDistances[0] = 0.0;
        for (size_t k = 1; k < count; ++k) {
            _ownDistances[k] = _ownDistances[k - 1] + Vector3::Distance(_samples[k - 1].position, _samples[k].position);
        }
        _percentsFromOwn = false;
    }
    const double s = scale;
    for (size_t k = 0; k < count; ++k) _distances[k] = _ownDistances[k] * s;
    _length = _distances[count - 1];
    // Own distances 0, 1, 4 at scale 2 become 0, 2, 8, and both give percents 0, 0.25, 1, so they
    // need no second pass.
    if (_percentsFromOwn) return;
    SetPercents(_ownDistances);
    _percentsFromOwn = true;
}

// Whether a transform's turn-and-scale part only turns and scales alike along every axis, and by how
// much (to a part in 10^5).
bool SplineComputer::EvenScale(const glm::mat3& m, float& scale) {
    // The columns are the images of the three axes: equal lengths mean an even scale, and dot
    // products near zero mean no shear. A mirrored axis passes too, as it keeps lengths.
    const float a = glm::length(m[0]), b = glm::length(m[1]), c = glm::length(m[2]);
    constexpr float kTolerance = 1e-5f;
    if (!(a > 0.0f) || std::abs(a - b) > kTolerance * a || std::abs(a - c) > kTolerance * a) return false;
    const float square = a * a;
    if (std::abs(glm::dot(m[0], m[1])) > kTolerance * square || std::abs(glm::dot(m[0], m[2])) > kTolerance * square ||
        std::abs(glm::dot(m[1], m[2])) > kTolerance * square) {
        return false;
    }
    scale = a;
    return true;
}

// Samples where the curve stands still (coincident points) have no direction of their own: they take
// the nearest direction before them, or after them at the start, or forward when the whole path is a
// single place.
void SplineComputer::FixDegenerateFrames() {
    size_t firstValid = _samples.size();
    for (size_t k = 0; k < _samples.size(); ++k) {
        if (!IsZero(_samples[k].direction)) {
            firstValid = k;
            break;
        }
    }
    const Vector3 lead = firstValid < _samples.size() ? _samples[firstValid].direction : Fallback().direction;
    for (size_t k = 0; k < _samples.size(); ++k) {
        SplineSample& s = _samples[k];
        if (!IsZero(s.direction)) continue;
        // Going forward, the sample before has already been repaired, so a whole run of still
        // samples takes the same direction.
        s.direction = k < firstValid ? lead : _samples[k - 1].direction;
        s.normal = Perpendicular(s.normal, s.direction, k > 0 ? _samples[k - 1].normal : Vector3::up());
    }
}

void SplineComputer::ControlPoints(int segment, Vector3 (&p)[4]) const {
    const int n = static_cast<int>(_built.size());
    auto at = [&](int i) -> Vector3 {
        // The double modulo wraps negative indices too: with 4 points, -1 becomes 3.
        if (_builtClosed) return _built[static_cast<size_t>(((i % n) + n) % n)].position;
        // Mirrors the second point through the first, so points at 0 and 2 give -2. An open
        // B-spline then starts exactly on its first point: (-2 + 4 * 0 + 2) / 6 = 0.
        if (i < 0) return _built[0].position * 2.0f - _built[1].position;
        if (i >= n) return _built[static_cast<size_t>(n - 1)].position * 2.0f - _built[static_cast<size_t>(n - 2)].position;
        return _built[static_cast<size_t>(i)].position;
    };
    if (_builtType == Type::Bezier) {
        const SplinePoint& a = _built[static_cast<size_t>(segment)];
        const SplinePoint& b = _built[static_cast<size_t>((segment + 1) % n)];
        p[0] = a.position;
        // Tangents are offsets from their point: tangent2 leaves the segment's start, tangent
        // arrives at its end.
        p[1] = a.position + a.tangent2;
        p[2] = b.position + b.tangent;
        p[3] = b.position;
        return;
    }
    for (int j = 0; j < 4; ++j) p[j] = at(segment - 1 + j);
}

// u is the segment index plus t: 2.25 is a quarter into segment 2. The percent is left to the
// caller. speed receives the derivative's length per unit of u, in the path's space, and 0 where
// there are fewer than two points.
void SplineComputer::EvaluateParameter(double u, SplineSample& out, const Vector3& fallbackDir,
                                       const Vector3& fallbackNormal, float* speed) const {
    if (speed != nullptr) *speed = 0.0f;
    const int n = static_cast<int>(_built.size());
    if (n == 0) {
        out = Fallback();
        return;
    }
    if (n == 1) {
        const SplinePoint& p = _built[0];
        out.position = p.position;
        out.direction = IsZero(fallbackDir) ? Fallback().direction : fallbackDir;
        out.normal = Perpendicular(p.normal, out.direction, fallbackNormal);
        out.size = p.size;
        out.color = p.color;
        return;
    }
    const int segments = segmentCount();
    // u at the very end, 3 on a path of 3 segments, becomes segment 2 with t = 1.
    const int segment = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    const float t = static_cast<float>(std::clamp(u - segment, 0.0, 1.0));

    Vector3 cp[4];
    ControlPoints(segment, cp);
    const Basis b = Weights(_builtType, t);
    const Vector3 base = _builtType == Type::Bezier ? cp[0] : cp[1];  // see SampleSegments
    Vector3 pos = base, deriv;
    for (int j = 0; j < 4; ++j) {
        const Vector3 d = cp[j] - base;
        pos += d * b.w[j];
        deriv += d * b.dw[j];
    }
    const SplinePoint& a = _built[static_cast<size_t>(segment)];
    const SplinePoint& c = _built[static_cast<size_t>((segment + 1) % n)];
    out.position = pos;
    out.direction = IsZero(deriv) ? fallbackDir : deriv.normalized();
    if (speed != nullptr) *speed = deriv.magnitude();
    const Vector3 normal = Vector3::LerpUnclamped(a.normal, c.normal, t);
    out.normal = IsZero(out.direction) ? normal.normalized() : Perpendicular(normal, out.direction, fallbackNormal);
    out.size = a.size + (c.size - a.size) * t;
    out.color = Color::LerpUnclamped(a.color, c.color, t);
}

SplineSample SplineComputer::Fallback() const {
    SplineSample s;
    // A local path keeps the default sample, because ToWorld applies the object's transform
    // afterwards; a world path has to take the pose here.
    if (!local()) {
        s.position = transform().position();
        s.direction = transform().forward();
        s.normal = transform().up();
    }
    return s;
}

void SplineComputer::ToWorld(SplineSample& s) const {
    if (!local()) return;
    const glm::mat4& m = transform().localToWorldMatrix();
    const glm::mat3 l(m);
    s.position = Vector3(glm::vec3(m * glm::vec4(static_cast<const glm::vec3&>(s.position), 1.0f)));
    s.direction = Vector3(l * static_cast<const glm::vec3&>(s.direction)).normalized();
    // A non-uniform scale can tilt the normal off the perpendicular; set it straight again.
    s.normal = Perpendicular(Vector3(l * static_cast<const glm::vec3&>(s.normal)), s.direction, transform().up());
}

void SplineComputer::EvaluateInPathSpace(double percent, SplineSample& out) const {
    const double p = std::clamp(percent, 0.0, 1.0);
    const size_t count = _samples.size();
    if (count <= 1) {
        out = count == 0 ? Fallback() : _samples[0];
        out.percent = p;
        return;
    }
    if (_length <= 1e-9) {
        // There is no distance to search by, so the percent picks a place by sample index, and x /
        // _builtRate turns that into a curve parameter.
        const double x = p * static_cast<double>(count - 1);
        const size_t k = std::min(static_cast<size_t>(x), count - 2);
        EvaluateParameter(x / _builtRate, out, _samples[k].direction, _samples[k].normal);
        out.percent = p;
        return;
    }
    // The sample interval holding the distance, then the curve parameter inside it: first by the share
    // of the interval's length, then one Newton step on the distance from the interval's start, because
    // the curve's speed changes inside an interval.
    const double d = p * _length;
    const auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    // The last sample at or before d; the clamp leaves room for k + 1 when percent is 1.
    const size_t k = static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(it - _distances.begin() - 1, 0, static_cast<std::ptrdiff_t>(count) - 2));
    const double span = _distances[k + 1] - _distances[k];
    const double want = d - _distances[k];
    // Neighbouring samples are 1 / rate apart in u: at rate 10, sample 23 stands at 2.3.
    const double u0 = static_cast<double>(k) / _builtRate, u1 = static_cast<double>(k + 1) / _builtRate;
    double u = u0 + (span > 0.0 ? std::clamp(want / span, 0.0, 1.0) : 0.0) * (u1 - u0);
    float speed = 0.0f;
    EvaluateParameter(u, out, _samples[k].direction, _samples[k].normal, &speed);
    // Skipped where the curve stands still, since the step divides by speed.
    if (span > 0.0 && speed > 1e-6f) {
        // Both lengths in the path's space: the interval's share of the world distance, scaled back.
        const double pathSpan = Vector3::Distance(_samples[k + 1].position, _samples[k].position);
        const double have = Vector3::Distance(out.position, _samples[k].position);
        // With span 4, pathSpan 2 and want 1, the target is 0.5 from the sample; a first guess at
        // 0.4 with speed 5 moves u on by 0.02. The clamp stops the step from leaving the interval.
        u = std::clamp(u + (want * pathSpan / span - have) / speed, u0, u1);
        EvaluateParameter(u, out, _samples[k].direction, _samples[k].normal);
    }
    out.percent = p;
}

void SplineComputer::Evaluate(double percent, SplineSample& out) const {
    EvaluateInPathSpace(percent, out);
    ToWorld(out);
}

SplineSample SplineComputer::Evaluate(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
}

Vector3 SplineComputer::EvaluatePosition(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s.position;
}

// Counts the samples at or below percent: with 0, 0.25, 0.5, 1 a percent of 0.25 gives 2, and 1
// gives 4, one past the last index.
int SplineComputer::SampleIndexAbove(double percent) const {
    const auto it = std::upper_bound(_samples.begin(), _samples.end(), percent,
                                     [](double p, const SplineSample& s) { return p < s.percent; });
    return static_cast<int>(it - _samples.begin());
}

SplineSample SplineComputer::Project(const Vector3& worldPoint, double from, double to) const {
    if (from > to) std::swap(from, to);
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    const size_t count = _samples.size();
    if (count < 2) return Evaluate(from);
    // Nearness is measured in the path's space, where the samples are, so they need not be
    // transformed one by one.
    const Vector3 point = local() ? transform().InverseTransformPoint(worldPoint) : worldPoint;
    // The nearest point of the sample polyline, then the exact place on the curve at its percent.
    const size_t first = static_cast<size_t>(std::max(SampleIndexAbove(from) - 1, 0));
    const size_t last = std::min(static_cast<size_t>(SampleIndexAbove(to)), count - 1);
    double bestPercent = from;
    float bestSqr = INFINITY;
    for (size_t k = first; k < last; ++k) {
        const Vector3& a = _samples[k].position;
        const Vector3 ab = _samples[k + 1].position - a;
        const float len2 = ab.sqrMagnitude();
        const float t = len2 > 0.0f ? std::clamp(Vector3::Dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d2 = Vector3(a + ab * t - point).sqrMagnitude();
        if (d2 < bestSqr) {
            bestSqr = d2;
            bestPercent = _samples[k].percent + (_samples[k + 1].percent - _samples[k].percent) * t;
        }
    }
    // The outer intervals can reach beyond the range asked for, so the result is brought back into
    // it.
    return Evaluate(std::clamp(bestPercent, from, to));
}

float SplineComputer::CalculateLength(double from, double to) const {
    // Percents are shares of the distance, so their difference times the length is enough, and the
    // order of the ends does not matter: from 1 to 0.25 on a length of 8 is 6.
    return static_cast<float>(std::fabs(std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0)) * _length);
}

// The ends stop the movement, on a closed path too. At length 8, 2 units forward from 0.5 reach
// 0.75; a negative distance goes the other way. Without length the start is returned, which avoids
// the division.
double SplineComputer::Travel(double start, float distance, SplineDirection direction) const {
    start = std::clamp(start, 0.0, 1.0);
    if (_length <= 1e-9) return start;
    const double step = static_cast<double>(distance) / _length;
    return std::clamp(direction == SplineDirection::Forward ? start + step : start - step, 0.0, 1.0);
}

void SplineComputer::Awake() {
    // A version of 0 means no rebuild has run, so a path without points is still rebuilt once and
    // its listeners are told.
    if (_pointsChanged || _version == 0) RebuildImmediate();
}

void SplineComputer::Update() {
    if (drawnOnly && !MeshGenerator::drawing) return;
    if (rebuildPending()) {
        RebuildImmediate();
        return;
    }
    // A local path's lengths are in world units: they change with its object's scale, not its pose.
    if (_builtLocal && transform().version() != _checkedTransformVersion) {
        // Noted before the scale test, so an object that only moves or turns costs one scale
        // comparison per change.
        _checkedTransformVersion = transform().version();
        if (Vector3::Distance(transform().lossyScale(), _builtScale) > 1e-6f) Remeasure();
    }
}

void SplineComputer::LateUpdate() {
    if (drawnOnly && !MeshGenerator::drawing) return;
    // Catches points changed after this object's Update in the same frame, so they do not wait for
    // the next one.
    RebuildIfPending();
}
