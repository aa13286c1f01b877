/*
 * Creates a filter's mesh on first request and runs a deferred build into it once.
 */
#include "MeshFilter.h"

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return *sharedMesh;
}

void MeshFilter::BuildIfWaiting() {
    if (!buildWhenDrawn) return;
    // Taken out of the field before it runs, so a build that sets buildWhenDrawn again keeps its
    // new function.
    const std::function<void(Mesh&)> build = std::move(buildWhenDrawn);
    buildWhenDrawn = nullptr;
    build(mesh());
}
