#include "CameraMovement.h"

void CameraMovement::_FixedUpdate() {
    if (!enabled()) return;
}
