#include "MeshFilter.h"

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return *sharedMesh;
}
