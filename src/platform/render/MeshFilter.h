#pragma once
#include "Mesh.h"
#include "platform/scene/Component.h"
#include <memory>

// Holds the mesh a MeshRenderer on the same object draws. Primitive meshes are shared between filters;
// generators (tube, repeated mesh) give their filter a mesh of their own and rebuild it in place.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // The filter's mesh, created empty when the filter has none yet.
    Mesh& mesh();
};
