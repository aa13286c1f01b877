#pragma once
#include "MovingPiece.h"
#include "platform/scene/Ref.h"
#include <memory>

class BezierPath;
class BusCarFleet;
class Renderer;

// One vehicle of a fleet's traffic, driving round its road path. A car stops (stopping, speed 0) when
// its look-ahead ray meets the runner or another car, and once the way is clear eases back to full
// speed over 5 s. Each car looks only every tenth frame, the cars spread over the ten frames by id.
class BusCarControl final : public MovingPiece {
public:
    enum class BusCarState { dead = 0, running = 1, stopping = 2, hit = 3 };

    static constexpr float kLookDistance = 10.0f;  // units of the look-ahead ray
    static constexpr float kLookLift = 0.007f;     // the ray's rise per unit ahead, in the car's frame
    static constexpr float kRecoverTime = 5.0f;    // s from a stop to full speed
    static constexpr int kLookEvery = 10;          // frames between two looks of one car

    std::shared_ptr<const BezierPath> roadPath;
    BusCarState state = BusCarState::running;
    float carSpeed = 1.0f;     // 0–1 of carTopSpeed
    float carTopSpeed = 0.0f;  // path fraction per second at full speed
    int charId = 0;
    static inline int carCounter = 0;  // every car made since the program started; never reset
    float ptIter = 0.0f;       // place on the path, 0–1 (a start point past 1 stays at the end until it wraps)
    bool wasUpdated = false;   // placed with full orientation this frame
    int lookMask = ~0;         // scene: the layers the look-ahead ray meets

    void init(float startPt, std::shared_ptr<const BezierPath> path, BusCarFleet* carFleet);

protected:
    void Start() override;
    void FixedUpdate() override;  // a long frame's share of the drive (HazardClock)
    void Update() override;       // the rest of the frame's drive, and the look ahead
    void OnCollisionEnter(const Collision& collision) override;

private:
    void Drive(float dt);
    void Look();

    Renderer* _renderer = nullptr;
};
