/*
 * Falls back to one shared null object, so callers need no null check.
 */
#include "Presentation.h"
#include "NullPresentation.h"

Presentation& Presentation::Get() {
    static NullPresentation none;
    return _installed != nullptr ? *_installed : none;
}
