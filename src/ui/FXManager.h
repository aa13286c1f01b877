#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"

class ObstacleData;

// The effects the track asks for. For now: knocking a hazard away when a fevered or shielded body
// touches it — thrown off with physics, or broken into a burst of particles.
class FXManager final : public Behaviour {
public:
    static inline FXManager* agent = nullptr;

    Template brokenObstacle;  // scene setting: a particle burst; a plain emitter when left empty

    // Throws every piece of the obstacle off the track (once) and stops it cutting.
    void ThrowObject(ObstacleData& d);
    // Replaces every piece by a burst of particles sized to it and hides the obstacle.
    void CreateBrokenObstacle(ObstacleData& d);

    static constexpr int kThrownLayer = 29;

protected:
    void Awake() override;
    void OnDestroy() override;
};
