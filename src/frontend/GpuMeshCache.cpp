/*
 * Turns meshes into GL vertex arrays and keeps them until they go unused. Prepare is the entry for
 * each draw: it finds or creates the map entry, generates the GL names, runs Upload when the
 * version differs and stamps the frame that Prune later compares. Upload sends its arrays through
 * Fill, which tracks how many bytes each buffer can hold. Free puts an entry back to its defaults,
 * so the next Prepare treats it as new. These steps make GL calls, so the context must be current,
 * also when a filled cache is destroyed.
 */
#include "GpuMeshCache.h"
#include "GlProgram.h"
#include "GlStateCache.h"
#include <cstring>

namespace {
// Writes `bytes` into `buffer`, reusing its storage when it is large enough.
// An element buffer is bound with its vertex array current (the binding is the array's state).
void Fill(GLenum target, GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    if (target == GL_ARRAY_BUFFER) {
        GlStateCache::Current().BindArrayBuffer(buffer);
    } else {
        glBindBuffer(target, buffer);
    }
    if (bytes <= capacity) {
        glBufferSubData(target, 0, bytes, data);
        return;
    }
    // First upload: exactly the size. Growth: half again, so a mesh that keeps growing settles quickly.
    const GLsizeiptr grown = capacity == 0 ? bytes : bytes + bytes / 2;
    // Allocates without data, then writes only `bytes`, since `data` is shorter than the grown
    // storage. With a capacity of 1200, an upload of 1320 bytes allocates 1980.
    glBufferData(target, grown, nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(target, 0, bytes, data);
    capacity = grown;
}

// Compares control blocks, not addresses, so it also works once `a` has expired. The weak pointer
// keeps the old control block alive, so a new mesh cannot be mistaken for the old one.
bool SameOwner(const std::weak_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

GpuMeshCache::~GpuMeshCache() { Clear(); }

void GpuMeshCache::Clear() {
    for (auto& [mesh, gpu] : _meshes) Free(gpu);
    _meshes.clear();
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    GlStateCache& gl = GlStateCache::Current();
    if (gpu.vao != 0) glDeleteVertexArrays(1, &gpu.vao);
    gl.Deleted(GlStateCache::Object::VertexArray, gpu.vao);
    glDeleteBuffers(5, gpu.buffers);
    for (GLuint buffer : gpu.buffers) gl.Deleted(GlStateCache::Object::Buffer, buffer);
    // Zeroes the names, capacities and `uploaded` together: a capacity left over would make Fill
    // write into a buffer with no storage.
    gpu = GpuMesh();
}

const GpuMesh* GpuMeshCache::Prepare(const std::shared_ptr<Mesh>& mesh, int64_t frame) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return nullptr;
    // Map entries do not move on a rehash, so the returned pointer holds until Prune or Clear
    // removes the entry.
    GpuMesh& gpu = _meshes[mesh.get()];
    if (gpu.vao != 0 && !SameOwner(gpu.owner, mesh)) {
        // A new mesh took the address of one that is gone: start over.
        Free(gpu);
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(5, gpu.buffers);
        gpu.owner = mesh;
    }
    if (!gpu.uploaded || gpu.version != mesh->version()) Upload(gpu, *mesh);
    gpu.lastUsedFrame = frame;
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    gpu.hasNormals = mesh.normals.size() == n;
    gpu.hasUv = mesh.uv.size() == n;
    gpu.hasColors = mesh.colors.size() == n;

    GlStateCache::Current().BindVertexArray(gpu.vao);
    auto attribute = [&](int slot, GLuint location, GLint components, const void* data, size_t bytes, bool present) {
        if (!present) {
            glDisableVertexAttribArray(location);
            return;
        }
        Fill(GL_ARRAY_BUFFER, gpu.buffers[slot], gpu.capacity[slot], data, static_cast<GLsizeiptr>(bytes));
        // Records the array buffer bound at this moment in the vertex array, so it has to follow
        // Fill.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(location);
    };
    static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8 && sizeof(Color) == 16, "tightly packed attributes");
    attribute(0, GlProgram::kAttribPosition, 3, mesh.vertices.data(), n * sizeof(Vector3), true);
    attribute(1, GlProgram::kAttribNormal, 3, mesh.normals.data(), n * sizeof(Vector3), gpu.hasNormals);
    attribute(2, GlProgram::kAttribUv, 2, mesh.uv.data(), n * sizeof(Vector2), gpu.hasUv);
    attribute(3, GlProgram::kAttribColor, 4, mesh.colors.data(), n * sizeof(Color), gpu.hasColors);
    const std::vector<uint32_t>& triangles = mesh.triangles;
    // Compares only from the third upload on: the first keeps no copy of the indices, the second
    // stores one. When they match, `highestIndex` still holds from the earlier upload.
    const bool sameIndices = gpu.uploads >= 2 && gpu.indices.size() == triangles.size() &&
                             std::memcmp(gpu.indices.data(), triangles.data(), triangles.size() * sizeof(uint32_t)) == 0;
    if (!sameIndices) {
        // The index buffer binding is part of the vertex array's state.
        Fill(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[4], gpu.capacity[4], triangles.data(),
             static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)));
        ++_indexUploads;
        uint32_t highest = 0;
        for (uint32_t i : triangles) highest = i > highest ? i : highest;
        gpu.highestIndex = highest;
        if (gpu.uploads >= 1) gpu.indices.assign(triangles.begin(), triangles.end());  // a rebuilt mesh
    }
    // An index past the vertices would read outside the buffers: such a mesh is not drawn.
    gpu.indexCount = gpu.highestIndex < n ? static_cast<GLsizei>(triangles.size() - triangles.size() % 3) : 0;
    gpu.version = mesh.version();
    gpu.uploaded = true;
    gpu.uploads = gpu.uploads < 2 ? gpu.uploads + 1 : 2;
    ++_uploads;
}

void GpuMeshCache::Prune(int64_t frame, int64_t unusedFrames) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        GpuMesh& gpu = it->second;
        // With `unusedFrames` 300, a copy last used in frame 100 survives frame 400 and goes in
        // frame 401.
        if (gpu.owner.expired() || frame - gpu.lastUsedFrame > unusedFrames) {
            Free(gpu);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}
