/*
 * Drags a body after its target each physics step, even without a game manager.
 */
#include "RagdollControl.h"
#include "flow/GameManager.h"
#include "platform/physics/Rigidbody.h"

void RagdollControl::FixedUpdate() {
    if (GameManager::agent != nullptr && GameManager::agent->isGameOver) return;
    if (!spine || !spineTarget) return;
    spine->MovePosition(spineTarget->transform().position());
}
