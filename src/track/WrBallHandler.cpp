#include "WrBallHandler.h"
#include "HazardTweens.h"

void WrBallHandler::Start() {
    transform().Rotate(Vector3::forward(), -reach * 0.5f, Space::Self);
    // Driven as one angle about z rather than through Euler angles read back from the pose, which would
    // wrap −reach / 2 to 360 − reach / 2 and swing the long way round.
    Transform* t = &transform();
    HazardTweens::Value(-reach * 0.5f, reach * 0.5f, time, [t](float z) { t->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, z)); },
                        gameObject().handle())
        .SetEase(Ease::InOutCubic)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(t);
}
