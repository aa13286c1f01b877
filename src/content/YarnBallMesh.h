#pragma once
#include "platform/render/Mesh.h"
#include <memory>

// Meshes of the final roll's ball of yarn, made once and shared. The ball has radius 1 about its
// origin: a dark core under bands of wound strands, each band a bundle of parallel turns about its own
// axis, the bands crossing one another as on a wound ball. Vertex colours shade the turns (the
// material gives the yarn's colour). The tail is the strand that unwinds from it: it leaves the ball
// low at the back (−z) and lies on the ground (y = −1) behind, about three radii long.
class YarnBallMesh {
public:
    static const std::shared_ptr<Mesh>& Ball();
    static const std::shared_ptr<Mesh>& Tail();
};
