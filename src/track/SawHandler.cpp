#include "SawHandler.h"
#include "platform/scene/TransformTweens.h"
#include "platform/time/Time.h"

void SawHandler::Start() { TransformTweens::LocalMoveX(transform(), reach, speed).SetLoops(-1, LoopType::Yoyo); }

void SawHandler::Update() {
    if (transform().childCount() == 0) return;
    transform().GetChild(0)->Rotate(Vector3::forward(), -10.0f * rotSpeed * Time::deltaTime(), Space::Self);
}
