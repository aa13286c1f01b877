#pragma once
#include "Material.h"
#include "platform/math/Bounds.h"
#include "platform/scene/Component.h"
#include <memory>
#include <vector>

// What draws an object: its materials, shadow flags and sort order, and its world bounds. Drawing itself
// belongs to the window front end, which walks `all()`; the engine keeps the data so that game code and
// headless runs see the same bounds and visibility.
class Renderer : public Component {
public:
    ~Renderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;  // one per sub-mesh; slot 0 is the main one
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;  // higher draws later within the same render queue

    // Slot 0, shared with every renderer that was given it (null when there is none).
    const std::shared_ptr<Material>& sharedMaterial() const;
    // Replaces slot 0; this renderer forgets its own copy, if it had one.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of slot 0: the first call clones the shared material and puts the clone
    // in slot 0, later calls return that same clone. Changing it changes this renderer only.
    // Null when the renderer has no material.
    Material* material();
    // Every slot made this renderer's own, as material() does for slot 0.
    const std::vector<std::shared_ptr<Material>>& materials();

    // World-space box around what the renderer draws; a box of size zero at the object's position
    // when it has nothing to draw.
    Bounds bounds() const;
    // True when the renderer is enabled, its object is active and an enabled camera's view holds part
    // of its bounds.
    bool isVisible() const;

    // Every renderer alive, in creation order (for the window front end).
    static const std::vector<Renderer*>& all();

protected:
    Renderer();
    // The box around what is drawn, in the object's local space; false when there is nothing.
    virtual bool LocalBounds(Bounds& out) const = 0;

private:
    std::vector<std::shared_ptr<Material>> _instances;  // clones made by material() / materials()
};
