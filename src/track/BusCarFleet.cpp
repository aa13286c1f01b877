/*
 * Fills the roads with cars once, at the start; roads with fewer than two points are skipped. Cars
 * of one road share a single path object.
 */
#include "BusCarFleet.h"
#include "BusCarControl.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/BezierPath.h"

void BusCarFleet::Start() {
    if (vehicles.empty()) return;
    for (const std::vector<Vector3>& points : roadPaths) {
        if (points.size() < 2) continue;
        auto path = std::make_shared<const BezierPath>(points);
        const float n = path->length() * kCarsPerUnit;
        for (int j = 0; static_cast<float>(j) < n; ++j) {
            const auto& make = vehicles[static_cast<size_t>(Random::Range(0, static_cast<int>(vehicles.size())))];
            GameObject* car = make ? make(transform()) : nullptr;
            if (car == nullptr) continue;
            car->transform().SetPositionAndRotation(transform().position(), transform().rotation());
            auto* control = car->AddComponent<BusCarControl>();
            control->lookMask = lookMask;
            // For a length of 100, n is 2.25: three cars start at 0, 0.44 and 0.89, with up to
            // 0.36 added to each.
            control->init(static_cast<float>(j) / n + Random::Range(0.0f, kJitter / n), path, this);
            _cars.push_back(control);
        }
    }
}
