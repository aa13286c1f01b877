#pragma once
#include "flow/Colors.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <memory>
#include <vector>

// A colour gate. It only shows its colour: the gate has no contact behaviour of its own. The gate
// shows `myColor` when it first becomes active; call UpdateColor again after changing it.
class ColorChanger final : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> gateMaterials;  // indexed by Colors
    Ref<MeshRenderer> gateRenderer;
    Colors myColor = Colors::Blue;

    // Puts gateMaterials[myColor] on gateRenderer; nothing when either is missing.
    void UpdateColor();

protected:
    void Start() override;
};
