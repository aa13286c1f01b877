#include "BarrelScript.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"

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
        const SplineSample s = levelSpline->Evaluate(1.0 - static_cast<double>(triggerPosition));
        trigger->transform().SetPositionAndRotation(s.position, s.rotation());
    }
}

void BarrelScript::StartRolling() {
    _rolling = true;
    if (SplineFollower* a = barrelA.get()) Roll(*a, rollA.get(), barrelSpotA, barrelASpeed);
    if (SplineFollower* b = barrelB.get()) Roll(*b, rollB.get(), barrelSpotB, barrelBSpeed);
}

void BarrelScript::Roll(SplineFollower& barrel, GameObject* body, float spot, float seconds) {
    const float length = barrel.spline ? barrel.spline->CalculateLength() : 0.0f;
    const float radius = barrelRadius;
    Ref<SplineFollower> ref(&barrel);
    Ref<GameObject> bodyRef(body);
    Tweens::Value(static_cast<float>(barrel.percent()), spot, seconds, [ref, bodyRef, length, radius](float percent) {
        SplineFollower* follower = ref.get();
        if (follower == nullptr) return;
        // The follower faces toward percent 0: travel toward percent 1 is backwards.
        const float moved = static_cast<float>(follower->percent() - static_cast<double>(percent)) * length;
        follower->SetPercent(percent);
        if (GameObject* b = bodyRef.get(); b != nullptr && radius > 0.0f) {
            b->transform().Rotate(Vector3::right(), moved / radius * Mathf::Rad2Deg, Space::Self);
        }
    }).SetLink(barrel.gameObject().handle());
}
