#include "RoundSpiral.h"
#include "platform/time/Time.h"

void RoundSpiral::Update() {
    if (pivot) pivot->transform().Rotate(Vector3::up(), 359.0f * rotationSpeed * Time::deltaTime(), Space::Self);
}
