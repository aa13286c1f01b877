/*
 * Applies size equally to all three axes at start.
 */
#include "SweaterHandler.h"

void SweaterHandler::Start() { transform().SetLocalScale(Vector3(size, size, size)); }
