#pragma once
#include "platform/render/Mesh.h"
#include <memory>

class Gradient;

// Meshes of the final roll's ball of yarn, made once and shared. The ball has radius 1 about its
// origin: a dark core under bands of wound strands, each band a bundle of parallel turns about its own
// axis, the bands crossing one another as on a wound ball. Vertex colours shade the turns in white;
// Paint gives a copy its colours. The tail is the strand that unwinds from it: it leaves the ball
// low at the back (−z) and lies on the ground (y = −1) behind, reaching 1.7 radii behind the ball's
// centre.
class YarnBallMesh {
public:
    static const std::shared_ptr<Mesh>& Ball();
    static const std::shared_ptr<Mesh>& Tail();

    static constexpr int kBands = 6;
    // Colours a copy of Ball() (or Tail()) in place, keeping its shading: band b of the ball takes
    // `colors` at (b + 0.5) / kBands, so the ball is wound from the whole body's yarn, the last band
    // outermost; the core under them the middle colour. A tail takes the outermost band's colour, the
    // yarn that unwinds first.
    static void PaintBall(Mesh& ball, const Gradient& colors);
    static void PaintTail(Mesh& tail, const Gradient& colors);
};
