#include "RotateByY.h"
#include "platform/time/Time.h"

// Adding to the local Euler z is a turn about the object's own z axis (z is applied first).
void RotateByY::Update() { transform().Rotate(Vector3::forward(), speed * Time::deltaTime(), Space::Self); }
