/*
 * Builds and measures triangle meshes held as parallel arrays. A builder clears the mesh, adds
 * vertices and triangles, recalculates what it needs, then calls MarkChanged, since of the
 * functions here only Clear advances the version.
 */
#include "Mesh.h"

uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& texcoord) {
    vertices.push_back(position);
    normals.push_back(normal);
    uv.push_back(texcoord);
    colors.push_back(Color::white());
    // The four vertex arrays must be equally long for this index to fit them all.
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    _bounds = Bounds();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(static_cast<const glm::vec3&>(lo), static_cast<const glm::vec3&>(v));
        hi = glm::max(static_cast<const glm::vec3&>(hi), static_cast<const glm::vec3&>(v));
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalized on purpose: the cross product's length is twice the triangle's area,
        // so a triangle of area 2 weighs four times one of area 0.5 in the shared vertex normals.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}
