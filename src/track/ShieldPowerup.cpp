/*
 * Hands the ObstacleData of tagged hazards entering the bubble to the presentation, which throws
 * them; the optional turning is a separate endless tween.
 */
#include "ShieldPowerup.h"
#include "flow/LevelData.h"
#include "flow/Presentation.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TransformTweens.h"

void ShieldPowerup::Start() {
    if (!shouldRotate) return;
    // The tween never finishes by itself, so it is linked to this object's handle.
    TransformTweens::LocalRotate(transform(), Vector3(0.0f, kTurnDegrees, 0.0f), kTurnSeconds)
        .SetLoops(-1, LoopType::Restart)
        .SetLink(gameObject().handle());
}

void ShieldPowerup::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    GameObject& hazard = other->gameObject();
    if (!hazard.CompareTag("Obstacle") && !hazard.CompareTag("DeadlyObs")) return;
    if (auto* data = hazard.GetComponent<ObstacleData>()) Presentation::Get().ThrowObject(*data);
}
