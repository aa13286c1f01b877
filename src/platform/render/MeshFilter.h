#pragma once
#include "Mesh.h"
#include "platform/scene/Component.h"
#include <functional>
#include <memory>

// Holds the mesh a MeshRenderer on the same object draws. Primitive meshes are shared between filters;
// generators (tube, repeated mesh) give their filter a mesh of their own and rebuild it in place.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // Fills the mesh the first time a front end is about to draw it, and is dropped after that: a mesh
    // that only the eye needs (scenery) is never built in a run that draws nothing.
    std::function<void(Mesh&)> buildWhenDrawn;

    // Runs buildWhenDrawn once, if it is set. A front end calls this before it looks at the mesh.
    void BuildIfWaiting();

    // The filter's mesh, created empty when the filter has none yet.
    Mesh& mesh();
};
