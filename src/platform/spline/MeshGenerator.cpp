/*
 * Decides when a path mesh is out of date and builds it through the concrete generator's Build or
 * UpdateLengths. LateUpdate and mesh() ask Changed, which compares the current inputs with the
 * values stored by the last build; RebuildImmediate then updates the path, picks a whole build or
 * a lengths-only update, and stores those values again. A new input must be added to Changed,
 * OnlyLengthsChanged and the stored values together, or its changes are missed.
 */
#include "MeshGenerator.h"
#include "platform/render/MeshFilter.h"
#include <algorithm>

void MeshGenerator::Awake() {
    if (!spline) spline = GetComponent<SplineComputer>();
}

void MeshGenerator::LateUpdate() {
    if (drawnOnly && !drawing) return;
    if (Changed()) RebuildImmediate();
}

Mesh* MeshGenerator::mesh() {
    if (drawnOnly && !drawing && Changed()) RebuildImmediate();
    return _mesh.get();
}

void MeshGenerator::RebuildNowOrWhenDrawn() {
    if (!drawnOnly || drawing) {
        RebuildImmediate();
        return;
    }
    // The path is brought up to date now, so its samples and length can be read while the mesh
    // waits.
    if (!spline) spline = GetComponent<SplineComputer>();
    if (spline) spline->RebuildIfPending();
    _rebuildPending = true;
}

bool MeshGenerator::Changed() {
    // Settings changes are collected first so that TakeSettingsChange always records the new values.
    const bool settings = TakeSettingsChange();
    // TakeSettingsChange forgets a change once it has reported it, so it is kept here until
    // RebuildImmediate has used it.
    _settingsChanged = _settingsChanged || settings;
    if (_rebuildPending || settings) return true;
    const SplineComputer* path = spline.get();
    if (path == nullptr) return false;
    if (path->rebuildPending()) return true;
    if (path != _builtPath || path->version() != _builtPathVersion || clipFrom != _builtClipFrom ||
        clipTo != _builtClipTo || size != _builtSize || !(color == _builtColor) || uvOffset != _builtUvOffset ||
        uvScale != _builtUvScale) {
        return true;
    }
    // Moving objects change the mesh only when the path's space moves relative to this object.
    if (transform().version() == _builtTransformVersion && path->transform().version() == _builtPathTransformVersion) {
        return false;
    }
    // Recorded before the comparison, so a move that leaves the matrix equal is not worked out
    // again next frame.
    _builtTransformVersion = transform().version();
    _builtPathTransformVersion = path->transform().version();
    return PathToMesh(*path) != _toLocal;
}

glm::mat4 MeshGenerator::PathToMesh(const SplineComputer& path) const {
    // Exactly the identity for a local path on this object, whatever the object's pose.
    if (path.samplesInLocalSpace() && &path.transform() == &transform()) return glm::mat4(1.0f);
    return transform().worldToLocalMatrix() * path.pathToWorld();
}

bool MeshGenerator::Prepare() {
    if (!spline) spline = GetComponent<SplineComputer>();
    if (!spline) return false;
    if (!_mesh) {
        MeshFilter* filter = GetComponent<MeshFilter>();
        if (filter == nullptr) filter = gameObject().AddComponent<MeshFilter>();
        // A mesh shared with other filters (a primitive) is left alone: the generator makes its own.
        if (!filter->sharedMesh || filter->sharedMesh.use_count() > 1) filter->sharedMesh = std::make_shared<Mesh>();
        _mesh = filter->sharedMesh;
    }
    return true;
}

void MeshGenerator::RebuildImmediate() {
    // Without a path nothing is built and a pending request stays set, so the next LateUpdate
    // tries again.
    if (!Prepare()) return;
    SplineComputer& path = *spline;
    path.RebuildIfPending();
    // TakeSettingsChange stands first so that the short circuit cannot skip it and leave the
    // change to trigger a second build.
    const bool settings = TakeSettingsChange() || _settingsChanged;
    _settingsChanged = false;

    const glm::mat4 toLocal = PathToMesh(path);
    // Must run before _toLocal is overwritten, since it compares the new matrix with the last
    // build's.
    const bool lengthsOnly = OnlyLengthsChanged(path, settings, toLocal);
    _toLocal = toLocal;
    _identity = _toLocal == glm::mat4(1.0f);
    // UpdateLengths runs only when nothing else changed; when it returns false, Build writes the
    // whole mesh.
    if (!lengthsOnly || !UpdateLengths(*_mesh, path)) {
        Build(*_mesh, path);
        ++_buildCount;
    }
    _mesh->MarkChanged();

    _rebuildPending = false;
    _builtPath = &path;
    _builtPathVersion = path.version();
    _builtShapeVersion = path.shapeVersion();
    _builtTransformVersion = transform().version();
    _builtPathTransformVersion = path.transform().version();
    _builtClipFrom = clipFrom;
    _builtClipTo = clipTo;
    _builtSize = size;
    _builtColor = color;
    _builtUvOffset = uvOffset;
    _builtUvScale = uvScale;
}

bool MeshGenerator::OnlyLengthsChanged(const SplineComputer& path, bool settings, const glm::mat4& toLocal) const {
    return _buildCount > 0 && !_rebuildPending && !settings && &path == _builtPath &&
           path.shapeVersion() == _builtShapeVersion && clipFrom == _builtClipFrom && clipTo == _builtClipTo &&
           size == _builtSize && color == _builtColor && uvOffset == _builtUvOffset && uvScale == _builtUvScale &&
           toLocal == _toLocal;
}

double MeshGenerator::clipStart() const { return std::clamp(clipFrom, 0.0, 1.0); }
double MeshGenerator::clipEnd() const { return std::clamp(clipTo, 0.0, 1.0); }
