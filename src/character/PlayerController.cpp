/*
 * Turns the input axes into torque on the body cached in Awake.
 */
#include "PlayerController.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

void PlayerController::Awake() { _body = gameObject().GetComponent<Rigidbody>(); }

void PlayerController::Update() {
    if (_body == nullptr) return;
    const float dt = Time::deltaTime();
    // A full axis at Speed 10 over a 0.02 s frame gives 0.2.
    _body->AddTorque(Vector3(Input::GetAxis("Horizontal") * Speed * dt, 0.0f, Input::GetAxis("Vertical") * Speed * dt));
}
