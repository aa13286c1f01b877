/*
 * Places two barrels and their start trigger on the level's path, then rolls the barrels by tween.
 * UpdateBarrelsSettings has to come before StartRolling, because a roll takes its stop and
 * duration when it starts and keeps them. The tween feeds percents back into RollTo, which moves
 * the follower and turns the drawn body using the length that Roll stored.
 */
#include "BarrelScript.h"
#include "HazardTweens.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include <functional>

void BarrelScript::UpdateBarrelsSettings(float barrelAStartPoint, float barrelBStartPoint, float speedA, float speedB,
                                         float targetA, float targetB, float triggerPosition,
                                         SplineComputer* levelSpline) {
    barrelASpeed = speedA;
    barrelBSpeed = speedB;
    barrelSpotA = targetA;
    barrelSpotB = targetB;
    const float starts[2] = {barrelAStartPoint, barrelBStartPoint};
    SplineFollower* barrels[2] = {barrelA.get(), barrelB.get()};
    for (int i = 0; i < 2; ++i) {
        if (barrels[i] == nullptr) continue;
        barrels[i]->SetSpline(levelSpline);
        barrels[i]->startPosition = starts[i];
        barrels[i]->SetPercent(starts[i]);
        barrels[i]->RebuildImmediate();
    }
    if (trigger && levelSpline != nullptr) {
        // The trigger's place is counted from the far end of the path: a triggerPosition of 0.25
        // puts it at percent 0.75.
        const SplineSample s = levelSpline->Evaluate(1.0 - static_cast<double>(triggerPosition));
        trigger->transform().SetPositionAndRotation(s.position, s.rotation());
    }
}

void BarrelScript::StartRolling() {
    _rolling = true;
    if (barrelA) Roll(0, barrelSpotA, barrelASpeed);
    if (barrelB) Roll(1, barrelSpotB, barrelBSpeed);
}

void BarrelScript::Roll(int which, float spot, float seconds) {
    SplineFollower& barrel = which == 0 ? *barrelA : *barrelB;
    // Measured before the tween starts, since RollTo needs it to turn a change of percent into
    // units. Without a spline it is 0, so the body gets no turn.
    _pathLength[which] = barrel.spline ? barrel.spline->CalculateLength() : 0.0f;
    // One call per barrel holding only this script's reference: kept without an allocation.
    const Ref<BarrelScript> self(this);
    std::function<void(float)> step;
    if (which == 0) {
        step = [self](float percent) {
            if (self) self->RollTo(0, percent);
        };
    } else {
        step = [self](float percent) {
            if (self) self->RollTo(1, percent);
        };
    }
    HazardTweens::Value(static_cast<float>(barrel.percent()), spot, seconds, std::move(step), barrel.gameObject().handle());
}

void BarrelScript::RollTo(int which, float percent) {
    SplineFollower* follower = which == 0 ? barrelA.get() : barrelB.get();
    if (follower == nullptr) return;
    // The follower faces toward percent 0: travel toward percent 1 is backwards.
    const float moved = static_cast<float>(follower->percent() - static_cast<double>(percent)) * _pathLength[which];
    // This must follow the line that computes the distance moved, which reads the follower's old
    // percent.
    follower->SetPercent(percent);
    GameObject* body = which == 0 ? rollA.get() : rollB.get();
    if (body != nullptr && barrelRadius > 0.0f) {
        // Arc length over radius gives radians: a step from percent 0.50 to 0.49 on a 120-unit
        // path is 1.2 units, which at radius 0.6 is 2 radians, about 115 degrees.
        body->transform().Rotate(Vector3::right(), moved / barrelRadius * Mathf::Rad2Deg, Space::Self);
    }
}
