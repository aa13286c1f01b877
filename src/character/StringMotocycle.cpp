#include "StringMotocycle.h"

void StringMotocycle::_Update() {
    if (!gameObject().activeInHierarchy()) return;
}
