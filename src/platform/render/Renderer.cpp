/*
 * Keeps a list of living renderers, gives each one private material copies on demand, and works
 * out world bounds and visibility. Constructors and destructors maintain the list. A material
 * stays shared until material() or materials() clones it into its slot, and isVisible() tests the
 * box from bounds() against the cameras.
 */
#include "Renderer.h"
#include "Camera.h"
#include "platform/scene/GameObject.h"
#include <algorithm>
#include <cmath>

namespace {
// Never destroyed: the world that owns the components may outlive any static here at exit.
std::vector<Renderer*>& Registry() {
    static auto* renderers = new std::vector<Renderer*>();
    return *renderers;
}
}  // namespace

Renderer::Renderer() { Registry().push_back(this); }

Renderer::~Renderer() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// This is the live list, so creating or destroying a renderer while walking it invalidates the
// iterators.
const std::vector<Renderer*>& Renderer::all() { return Registry(); }

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::shared_ptr<Material> kNone;
    return sharedMaterials.empty() ? kNone : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    if (!_instances.empty()) _instances[0].reset();
}

Material* Renderer::material() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
    if (_instances.size() < sharedMaterials.size()) _instances.resize(sharedMaterials.size());
    // A slot that differs from its recorded clone holds a shared material, even if sharedMaterials
    // was written directly, so it is cloned. On the next call the two match and nothing is copied.
    if (sharedMaterials[0] != _instances[0]) {
        _instances[0] = sharedMaterials[0]->Clone();
        sharedMaterials[0] = _instances[0];
    }
    return _instances[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (_instances.size() < sharedMaterials.size()) _instances.resize(sharedMaterials.size());
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (sharedMaterials[i] && sharedMaterials[i] != _instances[i]) {
            _instances[i] = sharedMaterials[i]->Clone();
            sharedMaterials[i] = _instances[i];
        }
    }
    return sharedMaterials;
}

Bounds Renderer::bounds() const {
    Bounds local;
    if (!LocalBounds(local)) return Bounds(transform().position(), Vector3::zero());
    // The box of the transformed box: the centre moves with the matrix, the extents take the absolute
    // values of its linear part.
    const glm::mat4& m = transform().localToWorldMatrix();
    const Vector3 c = Vector3(glm::vec3(m * glm::vec4(static_cast<const glm::vec3&>(local.center), 1.0f)));
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // glm indexes by column, then row. Absolute values stop negative terms from cancelling:
        // extents of (1, 1, 1) turned 45° about y give x = 0.707 + 0.707 = 1.414.
        e[row] = std::fabs(m[0][row]) * local.extents.x + std::fabs(m[1][row]) * local.extents.y +
                 std::fabs(m[2][row]) * local.extents.z;
    }
    Bounds world;
    world.center = c;
    world.extents = e;
    return world;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = bounds();
    for (const Camera* cam : Camera::allCameras()) {
        if (cam->isActiveAndEnabled() && cam->Sees(b)) return true;
    }
    return false;
}
