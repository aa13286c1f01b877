#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <cstdint>
#include <vector>

// Triangle mesh data in local space. Generators rebuild meshes in place: they resize the arrays (which
// keep their capacity, so steady rebuilds allocate nothing) and call MarkChanged, which a window front
// end uses to upload only meshes that were rebuilt.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;  // three indices per triangle

    // Clears every array without giving back capacity.
    void Clear();
    // Mesh builders: a white vertex (its index returned) and a triangle of three indices.
    uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { triangles.insert(triangles.end(), {a, b, c}); }
    void RecalculateBounds();
    void RecalculateNormals();
    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& b) { _bounds = b; }
    void MarkChanged() { ++_version; }
    uint64_t version() const { return _version; }

private:
    Bounds _bounds;
    uint64_t _version = 0;
};
