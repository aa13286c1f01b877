/*
 * Lowers the tuft's centre of mass once, at start; without a Rigidbody nothing happens.
 */
#include "Grass.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

void Grass::Start() {
    if (auto* body = GetComponent<Rigidbody>()) body->SetCenterOfMass(Vector3(0.0f, kCentreHeight, 0.0f));
}
