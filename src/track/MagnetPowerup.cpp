#include "MagnetPowerup.h"

void MagnetPowerup::_Update() {
    // With fewer than two attracted objects there is nothing to do.
    if (attracted.size() < 2) return;
}
