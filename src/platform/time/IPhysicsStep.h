#pragma once

// What the main loop asks of physics in each step: push transforms that code moved into the
// simulation, simulate `dt` seconds, write simulated poses back, and deliver contact callbacks.
class IPhysicsStep {
public:
    virtual ~IPhysicsStep() = default;
    virtual void Simulate(float dt) = 0;
};
