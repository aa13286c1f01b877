/*
 * Drives one car along its road by advancing ptIter, a fraction of the path, and lets a ray ahead
 * switch the car between running and stopping. Driving time is split between FixedUpdate and
 * Update by HazardClock, and both parts go through Drive. Look only sets the state and zeroes the
 * speed; the speed climbs back inside Drive once the state is running again.
 */
#include "BusCarControl.h"
#include "HazardClock.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/BezierPath.h"
#include "platform/time/Time.h"
#include <string>

namespace {
constexpr float kWholePathSeconds = 1000.0f * 0.009f;  // carTopSpeed × length: a lap takes length / 9 s
}

void BusCarControl::init(float startPt, std::shared_ptr<const BezierPath> path, BusCarFleet* /*carFleet*/) {
    ptIter = startPt;
    roadPath = std::move(path);
    const float length = roadPath ? roadPath->length() : 0.0f;
    // Dividing by the length gives cars the same ground speed on any road: a 90-unit path yields
    // 0.1 per second, a lap of 10 s. A missing or empty path gives 0, so the car stands.
    carTopSpeed = length > 0.0f ? kWholePathSeconds / length : 0.0f;
    gameObject().name = "vehicle" + std::to_string(carCounter);
    charId = carCounter;
    ++carCounter;
}

void BusCarControl::Start() { _renderer = GetComponentInChildren<Renderer>(); }

void BusCarControl::FixedUpdate() {
    MovingPiece::FixedUpdate();
    const float share = HazardClock::StepShare(*this);
    if (share > 0.0f && state == BusCarState::running) Drive(share);
}

void BusCarControl::Update() {
    wasUpdated = false;
    if (state == BusCarState::running) Drive(HazardClock::FrameShare(*this));
    // Car 13 looks on frames whose number ends in 3. Stopped cars must look as well, because only
    // a clear ray sets them running again.
    if (state > BusCarState::dead && Time::frameCount() % kLookEvery == charId % kLookEvery) Look();
}

void BusCarControl::Drive(float dt) {
    if (!roadPath) return;
    constexpr auto kEnd = EndOfPathInstruction::Stop;
    if (_renderer != nullptr && _renderer->isVisible()) {
        transform().SetPositionAndRotation(roadPath->GetPointAtTime(ptIter, kEnd), roadPath->GetRotationAtTime(ptIter, kEnd));
        wasUpdated = true;
    } else {
        // A car out of view gets its position but skips the rotation lookup, so it keeps its last
        // orientation until it is visible.
        transform().SetPosition(roadPath->GetPointAtTime(ptIter, kEnd));
    }
    // After a stop the speed gains 0.2 per second, so it reaches 0.5 after 2.5 s.
    if (carSpeed < 1.0f) carSpeed = std::min(carSpeed + dt / kRecoverTime, 1.0f);
    ptIter += dt * carTopSpeed * carSpeed;
    if (ptIter > 1.0f) ptIter = 0.0f;
}

void BusCarControl::Look() {
    const Vector3 direction = transform().TransformDirection(Vector3(0.0f, kLookLift, 1.0f));
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), direction, kLookDistance, lookMask, hit)) {
        state = BusCarState::running;
        return;
    }
    // The thing hit is the body its collider belongs to (the runner, a car), or the collider's object.
    const GameObject& seen = hit.transform != nullptr ? hit.transform->gameObject() : hit.collider->gameObject();
    if (seen.tag.find("Player") != std::string::npos || seen.name.find("vehicle") != std::string::npos) {
        state = BusCarState::stopping;
        carSpeed = 0.0f;
    }
}

void BusCarControl::OnCollisionEnter(const Collision& collision) {
    if (collision.collider != nullptr) Debug::Log("collision.name:" + collision.collider->gameObject().name);
}
