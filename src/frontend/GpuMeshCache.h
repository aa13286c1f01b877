#pragma once
#include "platform/render/Mesh.h"
#include <GLES3/gl3.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// A mesh as the GPU holds it: one vertex array with a buffer per attribute and an index buffer.
struct GpuMesh {
    GLuint vao = 0;
    GLuint buffers[5] = {0, 0, 0, 0, 0};        // positions, normals, uvs, colours, indices
    GLsizeiptr capacity[5] = {0, 0, 0, 0, 0};   // bytes each buffer holds
    GLsizei indexCount = 0;
    bool hasNormals = false;  // arrays a mesh lacks are fed as constants at draw time
    bool hasUv = false;
    bool hasColors = false;
    uint64_t version = 0;     // Mesh::version() last uploaded
    bool uploaded = false;
    int uploads = 0;          // of this mesh, up to 2 (only whether it was re-uploaded matters)
    uint32_t highestIndex = 0;
    // The indices last uploaded, kept from a mesh's second upload on (a mesh that is rebuilt), so that
    // a rebuild with the same triangles does not upload its index buffer again.
    std::vector<uint32_t> indices;
    std::weak_ptr<Mesh> owner;  // tells a live mesh from a new one at the same address
    int64_t lastUsedFrame = 0;
};

// GPU copies of meshes, keyed by the mesh. A mesh is uploaded when first drawn and again only when its
// version changes; a re-upload writes into the existing buffers when the new data fits and grows them by
// half again when it does not, so a generator that rebuilds every frame causes no reallocation once its
// size settles. The index buffer of a rebuilt mesh is uploaded only when its triangles changed: tubes
// whose points move keep their triangles. Copies of meshes that are gone are freed by Prune.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The GPU copy of `mesh`, uploaded if it changed; null for a mesh with nothing to draw.
    const GpuMesh* Prepare(const std::shared_ptr<Mesh>& mesh, int64_t frame);
    // Frees the copies of meshes that no longer exist or were not drawn for `unusedFrames` frames.
    void Prune(int64_t frame, int64_t unusedFrames);
    void Clear();

    size_t size() const { return _meshes.size(); }
    uint64_t uploads() const { return _uploads; }  // uploads so far (tests, statistics)
    uint64_t indexUploads() const { return _indexUploads; }  // of those, the ones that sent indices

private:
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    uint64_t _uploads = 0;
    uint64_t _indexUploads = 0;
};
