#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <functional>
#include <memory>
#include <vector>

class BezierPath;
class BusCarControl;

// The traffic of a level: when it first becomes active, each road path (a list of bezier control
// points, world space) gets ⌈L × 0.0225⌉ cars for its length L, evenly spaced with a little jitter,
// each a copy of a vehicle template picked at random and driven by a BusCarControl.
class BusCarFleet final : public Behaviour {
public:
    static constexpr float kCarsPerUnit = 0.015f * 1.5f;
    static constexpr float kJitter = 0.8f;  // of one spacing: a car starts up to this much further on

    // Scene: each makes one vehicle under `parent` (its body tagged and shaped, no BusCarControl yet).
    std::vector<std::function<GameObject*(Transform& parent)>> vehicles;
    std::vector<std::vector<Vector3>> roadPaths;
    int lookMask = ~0;  // scene: what the cars' look-ahead rays meet

    const std::vector<BusCarControl*>& cars() const { return _cars; }

protected:
    void Start() override;

private:
    std::vector<BusCarControl*> _cars;
};
