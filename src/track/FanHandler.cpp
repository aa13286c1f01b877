#include "FanHandler.h"
#include "platform/time/Time.h"

void FanHandler::Update() { transform().Rotate(Vector3::forward(), 10.0f * speed * Time::deltaTime(), Space::Self); }
