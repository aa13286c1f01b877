/*
 * Invokes the scene's listeners whenever a collider tagged "Player" enters.
 */
#include "TriggerEvent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

void TriggerEvent::OnTriggerEnter(Collider* other) {
    if (other != nullptr && other->gameObject().CompareTag("Player")) myEvent.Invoke();
}
