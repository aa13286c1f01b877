#pragma once
#include "Renderer.h"

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer final : public Renderer {
protected:
    bool LocalBounds(Bounds& out) const override;
};
