/*
 * Reports the bounds stored on the neighbouring filter's mesh, without recomputing them, or false
 * when there are no vertices.
 */
#include "MeshRenderer.h"
#include "MeshFilter.h"
#include "platform/scene/GameObject.h"

bool MeshRenderer::LocalBounds(Bounds& out) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) return false;
    out = filter->sharedMesh->bounds();
    return true;
}
